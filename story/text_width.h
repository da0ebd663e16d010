// The width rule of the name box and the choice box: the text in code page
// 932, 28 pixels a full-width character, 14 a narrow one, plus 28.
#pragma once

int NameBoxTextWidth(const char* utf8Text);
