// The battle's hooks into progress/, filled where both folders are known.
#pragma once

#include "battle/progress_hooks.h"

extern const ProgressHooks kProgressHooks;
