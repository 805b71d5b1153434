// A host whose global objects use the module after main has returned: a cache held in a global
// answers a class-type query from its holder's destructor, and an interned text saved during
// main is read there, after every object the module or the platform made on first use
// would have been destroyed. Exit status 0 when every answer is right; under the address
// sanitizer a read of a destroyed object ends the program with its report instead.
#include "CollaborationCache/ElementOwnerManager.h"

#include "zavo/IElementOwnerManager.h"
#include "zavo/UniqueString.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const std::string kSavedText = "a text saved in main";

struct Holder
{
    zavo::ElementOwnerManager cache;
    const zavo::UniqueString* saved = nullptr;

    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder()
    {
        const bool answered =
            cache.QueryObject(zavo::ElementOwnerManager::ClassType()) == &cache &&
            cache.QueryObject(zavo::IElementOwnerManager::InterfaceType()) != nullptr;
        const bool kept = saved != nullptr && saved->GetContent() == kSavedText &&
                          zavo::UniqueString::Find(kSavedText, false) == saved;
        std::printf("after main: class types %s, saved text %s\n",
                    answered ? "answered" : "NOT ANSWERED", kept ? "kept" : "NOT KEPT");
        std::fflush(stdout);
        if (!answered || !kept)
        {
            std::_Exit(EXIT_FAILURE);
        }
    }
};

// Built before main, so destroyed after everything made on first use during main.
Holder g_holder;

} // namespace

int main()
{
    // The first uses of the interned texts, after g_holder was built.
    (void)zavo::IElementOwnerManager::InterfaceType();
    g_holder.saved = zavo::UniqueString::Find(kSavedText, true);
    return EXIT_SUCCESS;
}
