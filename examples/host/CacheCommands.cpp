// The commands that call one operation of one cache each, through the cache's interface.
#include "ResultText.h"
#include "ScriptContext.h"

#include "zavo/UniqueString.h"
#include "zavo/WideText.h"

#include <array>
#include <type_traits>
#include <vector>

namespace zavo::host
{

namespace
{

/// Runs `operation` on the cache that the command's first argument names, with the
/// cache's interface; `operation` takes the interface's pointer.
template <class Operation>
void OnNamedCache(ScriptContext& context, ScriptArguments& arguments, Operation operation)
{
    // The name is consumed first, so `operation` finds the words after it next. The visit compiles
    // `operation` for every kind of cache, which is why commands that only some kinds offer choose
    // their branch with if constexpr.
    AnyCache& cache = context.CacheNamed(arguments.Next("NAME"));
    std::visit([&](auto& owner) { operation(owner.Get()); }, cache);
}

// The value type follows from the interface, so one generic lambda can declare the right map for
// each kind.
template <class Interface> using ValueOf = zavo::kinds::CacheValue<Interface>;

// Builds the error and leaves the throw to the caller. The cache pointer is not used as a value;
// it is there so that `Interface` can be deduced and the kind named in the message.
template <class Interface>
ScriptError NotAnOperation(const ScriptArguments& arguments, const Interface* /*cache*/)
{
    return arguments.Error(std::string("not an operation of the ") +
                           zavo::kinds::CacheDescription<Interface>::kKindName + " cache");
}

// Keeps the order of the words and any duplicates, so the cache sees the list just as the script
// gives it.
std::vector<zavo::ElementId> ParseIds(const std::vector<std::string>& words)
{
    std::vector<zavo::ElementId> ids;
    ids.reserve(words.size());
    for (const std::string& word : words)
    {
        ids.push_back(ParseElement(word));
    }
    return ids;
}

// For an element given twice the later word wins: 5=1 followed by 5=2 leaves 5 with 2.
template <class Interface>
void ParseEntryInto(const std::string& word, zavo::ElementMap<ValueOf<Interface>>& map)
{
    const auto [element, value] = SplitEntry(word);
    map.insert_or_assign(ParseElement(element), ParseValue<Interface>(value));
}

/// Reads NAME ELEMENT VALUE and calls `store(cache, element, value)`.
template <class Store>
void OnElementValue(ScriptContext& context, ScriptArguments& arguments, Store store)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     using Interface = std::remove_pointer_t<decltype(cache)>;
                     // Next consumes a word, so the element and the value are read in separate
                     // statements: as arguments of one call they could be evaluated in either
                     // order. The store comes last, so that an error thrown while reading leaves
                     // the cache unchanged.
                     const zavo::ElementId element = ParseElement(arguments.Next("ELEMENT"));
                     const auto value = ParseValue<Interface>(arguments.Next("VALUE"));
                     arguments.End();
                     store(*cache, element, value);
                 });
}

// Goes through the interface's Set, so the cache applies its own checks; Put is the way round
// them.
void Set(ScriptContext& context, ScriptArguments& arguments)
{
    OnElementValue(context, arguments,
                   [](auto& cache, const zavo::ElementId& element, auto value)
                   { cache.Set(element, value); });
}

// Collects all words into one map before the single call to Set. An error in a later word
// therefore stores none of the earlier ones, and a command without entries still calls Set, with
// an empty map.
void SetBatch(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     using Interface = std::remove_pointer_t<decltype(cache)>;
                     zavo::ElementMap<ValueOf<Interface>> values;
                     for (const std::string& word : arguments.Rest())
                     {
                         ParseEntryInto<Interface>(word, values);
                     }
                     cache->Set(values);
                 });
}

void Delete(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     const zavo::ElementId element = ParseElement(arguments.Next("ELEMENT"));
                     // Called before the deletion, so that an error about the remaining words
                     // leaves the entry in place.
                     arguments.End();
                     cache->Delete(element);
                 });
}

void DeleteBatch(ScriptContext& context, ScriptArguments& arguments)
{
    // The whole list is parsed before Delete is entered, so a word that fails to parse deletes
    // nothing. Without words, Delete receives an empty list.
    OnNamedCache(context, arguments,
                 [&](auto* cache) { cache->Delete(ParseIds(arguments.Rest())); });
}

void Get(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     const zavo::ElementId element = ParseElement(arguments.Next("ELEMENT"));
                     arguments.End();
                     // The type of the argument picks the overload: an ElementId asks for that
                     // element's value, whereas Reverse passes a value and gets ids.
                     const auto value = cache->Get(element);
                     context.out << ValueText(value) << '\n';
                 });
}

void GetBatch(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     using Interface = std::remove_pointer_t<decltype(cache)>;
                     // The branch not taken is discarded at compile time, so this still builds for
                     // an interface without a Get that returns a map. For such a kind the command
                     // throws before it reads its ids.
                     if constexpr (zavo::kinds::CacheDescription<Interface>::kReturningBatchGet)
                     {
                         const auto values = cache->Get(ParseIds(arguments.Rest()));
                         context.out << MapText(values) << '\n';
                     }
                     else
                     {
                         throw NotAnOperation(arguments, cache);
                     }
                 });
}

// Words with '=' fill the map before the call, and the others are the ids to ask for; they may be
// mixed. "3=1 4 5" asks for 4 and 5 with {3: 1} already in the map, so the output shows what the
// call does with earlier contents.
void GetInto(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(
        context, arguments,
        [&](auto* cache)
        {
            using Interface = std::remove_pointer_t<decltype(cache)>;
            if constexpr (zavo::kinds::CacheDescription<Interface>::kFillingBatchGet)
            {
                std::vector<zavo::ElementId> ids;
                zavo::ElementMap<ValueOf<Interface>> values;
                for (const std::string& word : arguments.Rest())
                {
                    if (word.find('=') == std::string::npos)
                    {
                        ids.push_back(ParseElement(word));
                    }
                    else
                    {
                        ParseEntryInto<Interface>(word, values);
                    }
                }
                // The edit-privilege form also returns whether all the elements are editable, and
                // this is printed before the map on the same line. The other filling form returns
                // nothing, so its result cannot be passed to ValueText.
                if constexpr (std::is_same_v<Interface, zavo::IElementEditPrivilegeManager>)
                {
                    const bool allEditable = cache->Get(ids, values);
                    context.out << ValueText(allEditable) << ' ';
                }
                else
                {
                    cache->Get(ids, values);
                }
                context.out << MapText(values) << '\n';
            }
            else
            {
                throw NotAnOperation(arguments, cache);
            }
        });
}

// Reads a value in the text form of the cache's kind and prints the ids sorted, so that the output
// does not depend on the order in which the cache finds them.
void Reverse(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     using Interface = std::remove_pointer_t<decltype(cache)>;
                     if constexpr (zavo::kinds::CacheDescription<Interface>::kReverseLookup)
                     {
                         const auto value = ParseValue<Interface>(arguments.Next("VALUE"));
                         arguments.End();
                         context.out << SortedIdsText(cache->Get(value)) << '\n';
                     }
                     else
                     {
                         throw NotAnOperation(arguments, cache);
                     }
                 });
}

void All(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     arguments.End();
                     // The const reference selects the read-only overload of GetAll; through
                     // `cache` itself the call would pick the one that hands out a writable table.
                     const auto& readOnly = *cache;
                     context.out << MapText(readOnly.GetAll()) << '\n';
                 });
}

// Shares its reading of words with Set, but `cache` is not const here, so GetAll returns the
// writable table and the entry goes straight into it. An entry that Set would refuse can be stored
// this way.
void Put(ScriptContext& context, ScriptArguments& arguments)
{
    OnElementValue(context, arguments,
                   [](auto& cache, const zavo::ElementId& element, auto value)
                   { cache.GetAll().insert_or_assign(element, value); });
}

void Clear(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     // Called first, so that an error about surplus words is thrown before the
                     // table is emptied.
                     arguments.End();
                     cache->Clear();
                 });
}

/// Runs `operation` with the edit-privilege cache that the first argument names.
template <class Operation>
void OnLockGroups(ScriptContext& context, ScriptArguments& arguments, Operation operation)
{
    OnNamedCache(context, arguments,
                 [&](auto* cache)
                 {
                     using Interface = std::remove_pointer_t<decltype(cache)>;
                     // The callers' lambdas take an edit-privilege pointer, not a generic one, so
                     // the call must not be compiled for other interfaces. Commands that only read
                     // declare the pointer const, which limits them to the interface's const
                     // methods.
                     if constexpr (zavo::kinds::CacheDescription<Interface>::kLockGroups)
                     {
                         operation(cache);
                     }
                     else
                     {
                         throw NotAnOperation(arguments, cache);
                     }
                 });
}

// Scripts hold narrow text while the interface takes wide lock ids, so the word is converted from
// UTF-8.
std::wstring NextLockId(ScriptArguments& arguments)
{
    return zavo::FromUtf8(arguments.Next("LOCKID"));
}

void Lock(ScriptContext& context, ScriptArguments& arguments)
{
    OnLockGroups(context, arguments,
                 [&](zavo::IElementEditPrivilegeManager* cache)
                 {
                     // Must be read before Rest, or the lock id would be taken as the first
                     // element. With no ids after it the cache is still called, with an empty
                     // list, and decides itself what that means.
                     const std::wstring lockId = NextLockId(arguments);
                     cache->SetElementsLock(lockId, ParseIds(arguments.Rest()));
                 });
}

void Locked(ScriptContext& context, ScriptArguments& arguments)
{
    OnLockGroups(context, arguments,
                 [&](const zavo::IElementEditPrivilegeManager* cache)
                 {
                     const std::wstring lockId = NextLockId(arguments);
                     arguments.End();
                     // Filled by the cache through the reference; the call has no return value
                     // that would tell an unknown lock id from a group without elements.
                     std::vector<zavo::ElementId> ids;
                     cache->GetElementIdsByLockId(lockId, ids);
                     context.out << IdsText(ids) << '\n';
                 });
}

// Prints every lock group of the cache, read through the const pointer.
void Locks(ScriptContext& context, ScriptArguments& arguments)
{
    OnLockGroups(context, arguments,
                 [&](const zavo::IElementEditPrivilegeManager* cache)
                 {
                     arguments.End();
                     context.out << LockGroupsText(cache->GetAllElementsLock()) << '\n';
                 });
}

// Removes a single group by its lock id; UnlockAll removes them all. The words are checked before
// the cache is changed in both.
void Unlock(ScriptContext& context, ScriptArguments& arguments)
{
    OnLockGroups(context, arguments,
                 [&](zavo::IElementEditPrivilegeManager* cache)
                 {
                     const std::wstring lockId = NextLockId(arguments);
                     arguments.End();
                     cache->DeleteElementsLock(lockId);
                 });
}

void UnlockAll(ScriptContext& context, ScriptArguments& arguments)
{
    OnLockGroups(context, arguments,
                 [&](zavo::IElementEditPrivilegeManager* cache)
                 {
                     arguments.End();
                     cache->DeleteAllElementsLock();
                 });
}

void Query(ScriptContext& context, ScriptArguments& arguments)
{
    OnNamedCache(
        context, arguments,
        [&](auto* cache)
        {
            const std::string classType = arguments.Next("CLASSTYPE");
            arguments.End();
            // Class types are compared by address, so the text must be the interned one.
            const char* interned = zavo::UniqueString::Find(classType, true)->GetContent().c_str();
            const void* answer = cache->QueryObject(interned);
            // The answer counts as the cache itself only if its address equals that of the
            // interface pointer the command works on; any other address that is not null prints as
            // another object.
            context.out << (answer == nullptr                           ? "null"
                            : answer == static_cast<const void*>(cache) ? "the cache itself"
                                                                        : "another object")
                        << '\n';
        });
}

// Each row gives the command's word, its usage, the operation it calls and the function that runs
// it. The array takes its size from the rows, so a new command needs only its function above and a
// row here.
constexpr std::array kCacheCommands = {
    ScriptCommand{"set", "set NAME ELEMENT VALUE", "Set(element, value)", Set},
    ScriptCommand{"set-batch", "set-batch NAME [ELEMENT=VALUE ...]", "Set(map)", SetBatch},
    ScriptCommand{"delete", "delete NAME ELEMENT", "Delete(element)", Delete},
    ScriptCommand{"delete-batch", "delete-batch NAME [ELEMENT ...]", "Delete(ids)", DeleteBatch},
    ScriptCommand{"get", "get NAME ELEMENT", "Get(element)", Get},
    ScriptCommand{"get-batch", "get-batch NAME [ELEMENT ...]",
                  "Get(ids), the form that returns a map", GetBatch},
    ScriptCommand{"get-into", "get-into NAME [ELEMENT | ELEMENT=VALUE ...]",
                  "Get(ids, map), the map holding ELEMENT=VALUE first", GetInto},
    ScriptCommand{"reverse", "reverse NAME VALUE",
                  "Get(value): the elements with that owner/occupant", Reverse},
    ScriptCommand{"all", "all NAME", "GetAll(), the whole table", All},
    ScriptCommand{"put", "put NAME ELEMENT VALUE", "stores through GetAll(), without Set's checks",
                  Put},
    ScriptCommand{"clear", "clear NAME", "Clear()", Clear},
    ScriptCommand{"lock", "lock NAME LOCKID [ELEMENT ...]", "SetElementsLock(LOCKID, ids)", Lock},
    ScriptCommand{"locked", "locked NAME LOCKID", "GetElementIdsByLockId(LOCKID, ids)", Locked},
    ScriptCommand{"locks", "locks NAME", "GetAllElementsLock()", Locks},
    ScriptCommand{"unlock", "unlock NAME LOCKID", "DeleteElementsLock(LOCKID)", Unlock},
    ScriptCommand{"unlock-all", "unlock-all NAME", "DeleteAllElementsLock()", UnlockAll},
    ScriptCommand{"query", "query NAME CLASSTYPE",
                  "QueryObject(CLASSTYPE), the text interned first", Query},
};

} // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run and
// callers need no copy.
std::span<const ScriptCommand> CacheCommands()
{
    return kCacheCommands;
}

} // namespace zavo::host
