// The reason a filter gives when its file could not be written: the filter's
// own words, then what the system said (the atomic writer's error: which step
// failed, on which file, and why), so that a read-only folder, a full disk
// and a directory in the way can be told apart.
#pragma once
#include <string>

std::string WriteFailureReason(const char* reason, const std::string& systemError);
