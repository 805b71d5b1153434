#include "zavo/UniqueString.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace zavo
{

// Owns every interned text. Objects are held by pointer, so rehashing never moves them.
class UniqueStringTable
{
public:
    const UniqueString* Find(const std::string& text, bool create)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_strings.find(std::string_view(text)); found != m_strings.end())
        {
            return found->second.get();
        }
        if (!create)
        {
            return nullptr;
        }
        std::unique_ptr<UniqueString> interned(new UniqueString(text));
        const UniqueString* result = interned.get();
        m_strings.emplace(std::string_view(result->GetContent()), std::move(interned));
        return result;
    }

private:
    std::mutex m_mutex;
    // Keys view the characters of the objects they map to.
    std::unordered_map<std::string_view, std::unique_ptr<UniqueString>> m_strings;
};

const UniqueString* UniqueString::Find(const std::string& text, bool create)
{
    static UniqueStringTable table;
    return table.Find(text, create);
}

} // namespace zavo
