#pragma once

#include <stdexcept>
#include <string>

namespace zavo::host
{

/// A fault of one script line: the run stops and the message is shown with the line.
class ScriptError : public std::runtime_error
{
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zavo::host
