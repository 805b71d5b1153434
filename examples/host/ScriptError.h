#pragma once

#include <exception>
#include <memory>
#include <string>

namespace zavo::host
{

/// A fault of one script line: the run stops and the message is shown with the line.
class ScriptError : public std::exception
{
public:
    explicit ScriptError(const std::string& message)
        : m_message(std::make_shared<const std::string>(message))
    {
    }

    /// Returns the message up to its first NUL, which a script line may hold.
    const char* what() const noexcept override { return m_message->c_str(); }
    /// Returns the whole message.
    const std::string& Message() const noexcept { return *m_message; }

private:
    // Held once, and shared, so that copying the exception cannot throw.
    std::shared_ptr<const std::string> m_message;
};

} // namespace zavo::host
