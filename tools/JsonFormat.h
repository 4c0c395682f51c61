#pragma once
/// JsonFormat: writes content JSON the way our files are written by hand: short objects and
/// lists on one line, longer ones broken over lines with two-space indents, numbers with at
/// most three decimals. The same value always gives the same text, so generated files can be
/// compared with what is committed.

#include <string>

#include <nlohmann/json.hpp>

namespace stackrunner::tools {

/// The text of `value`, ending with a newline; lines stay within `width` where they can.
std::string FormatJson(const nlohmann::ordered_json& value, int width = 100);

}  // namespace stackrunner::tools
