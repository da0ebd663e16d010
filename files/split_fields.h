// Splitting a script argument at one separator character into fixed-size
// fields. A field's first character is never taken as a separator, so two
// separators in a row give a field that begins with the separator, and a
// trailing separator gives no empty field.
#pragma once

constexpr int kFieldSize = 500;
constexpr int kShortFieldSize = 200;

// Text up to 499 bytes, fields up to 499 bytes. Every slot from the count of
// fields to maxFields is left empty. Returns the number of fields.
int SplitFields(const char* text, char (*out)[kFieldSize], char separator, int maxFields);

// The same for the short slots: text up to 159 bytes, fields up to 149.
int SplitShortFields(const char* text, char (*out)[kShortFieldSize], char separator,
                     int maxFields);
