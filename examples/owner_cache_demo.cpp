// The typical request on an owner cache, printed step by step. Warnings are written to
// standard error by the platform's debug-message manager as they happen.
#include "ElementOwnerManager.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

std::string ListText(const std::vector<zavo::ElementId>& elements)
{
    std::string text = "[";
    for (const zavo::ElementId& element : elements)
    {
        text += (text.size() > 1 ? ", " : "") + std::to_string(element.AsInt64());
    }
    return text + "]";
}

void Step(const char* what)
{
    std::printf("%s\n", what);
}

} // namespace

int main()
{
    // Unbuffered, so that each warning on standard error follows the step that caused it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    zavo::ElementOwnerManager owners;
    Step("Set(ElementId 42, owner 7): element 42 now has the owner 7");
    owners.Set(zavo::ElementId(42), 7);
    std::printf("Get(ElementId 42) -> %lld\n", owners.Get(zavo::ElementId(42)));
    std::printf("Get(owner 7), the elements of owner 7 -> %s\n", ListText(owners.Get(7LL)).c_str());
    std::printf("Get(ElementId 43), never set -> %lld (no warning)\n",
                owners.Get(zavo::ElementId(43)));

    Step("Get(ElementId -5), an invalid id:");
    const long long invalid = owners.Get(zavo::ElementId(-5));
    std::printf("  -> %lld\n", invalid);

    Step("Set(ElementId 42, owner -1), the reserved value:");
    owners.Set(zavo::ElementId(42), -1);
    std::printf("  Get(ElementId 42) -> %lld, unchanged\n", owners.Get(zavo::ElementId(42)));
    return 0;
}
