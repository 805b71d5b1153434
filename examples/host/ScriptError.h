#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace zavo::host
{

/// A fault of one script line: the run stops and the message is shown with the line.
class ScriptError : public std::runtime_error
{
public:
    explicit ScriptError(const std::string& message)
        : std::runtime_error(message), m_message(std::make_shared<const std::string>(message))
    {
    }

    /// The whole message; what() ends at its first NUL, which a script line may hold.
    const std::string& Message() const noexcept { return *m_message; }

private:
    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const std::string> m_message;
};

} // namespace zavo::host
