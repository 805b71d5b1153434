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
    // Under g_tableMutex.
    const UniqueString* Find(const std::string& text, bool create)
    {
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
    // Keys view the characters of the objects they map to.
    std::unordered_map<std::string_view, std::unique_ptr<UniqueString>> m_strings;
};

namespace
{
// The table is made on first use and never destroyed, so that an interned text outlives every
// object of the process, a host's globals and whatever runs after main returns included,
// however their construction was ordered with this library's. Both statics are
// constant-initialised and (where std::mutex is) destroyed by nothing: usable before any
// dynamic initialisation and after every teardown, with no thread-safe guard.
std::mutex g_tableMutex;
UniqueStringTable* g_table = nullptr; // guarded by g_tableMutex
} // namespace

const UniqueString* UniqueString::Find(const std::string& text, bool create)
{
    const std::lock_guard lock(g_tableMutex);
    if (g_table == nullptr)
    {
        g_table = new UniqueStringTable(); // never deleted: see above
    }
    return g_table->Find(text, create);
}

} // namespace zavo
