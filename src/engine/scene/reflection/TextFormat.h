#pragma once

#include "engine/scene/reflection/Value.h"

namespace engine {

/// One value by a format specifier, the same in every locale.
///
/// Numbers: "n1" gives "1,234.5", "f1" "1234.5", "p0" "12%", "d3" "007", and a pattern such as
/// "00" or "0.0" that many digits. Dates and spans: a pattern of yyyy, MM, dd, HH (or hh), mm and
/// ss. With any other specifier or value it is the value's own text form.
std::string FormatValue(const Value& value, std::string_view specifier);

/// Fills in the places of a text such as "{0} of {1:n0}"; "{{" and "}}" stand for braces. A place
/// that names no argument stays as it is.
std::string Format(std::string_view format, const std::vector<Value>& arguments);

} // namespace engine
