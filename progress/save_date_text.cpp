#include <chrono>
#include <ctime>
#include <string>

#include "progress/save_file.h"
#include "progress/save_slot_values.h"

std::string NowDateTimeText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // A clock the system cannot convert still gives a date a save can hold.
  if (!localtime_r(&now, &local)) return kUnsetSlotDate;
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%Y/%m/%d/%H:%M:%S", &local);
  return length > 0 ? std::string(text, length) : std::string(kUnsetSlotDate);
}
