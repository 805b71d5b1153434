// Differential fuzz target of the module text registry, also reached through the
// registered component, against its reference model. Besides each result it checks that
// every text handed out stays readable, in place, until its own entry changes.
#include "FuzzSupport.h"
#include "ReferenceModels.h"

#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace zavo::fuzz
{
namespace
{

using Key = ModuleTextRegistry::Key;

Key ReadKey(FuzzInput& input)
{
    static constexpr std::array<Key, 8> kKeys{0,
                                              1,
                                              -1,
                                              42,
                                              Key{1} << 32,
                                              (Key{1} << 32) + 1,
                                              std::numeric_limits<Key>::max(),
                                              std::numeric_limits<Key>::min()};
    return kKeys[input.Byte() % kKeys.size()];
}

const std::wstring& ReadText(FuzzInput& input)
{
    static const std::array<std::wstring, 6> kTexts{
        L"", L"a", L"zwölf", L"B", std::wstring(40, L'x'), std::wstring(300, L'y')};
    return kTexts[input.Byte() % kTexts.size()];
}

/// What a step does to the registry: the byte after the step's key, modulo
/// kRegistryOperations. The committed corpus decodes by these values and by
/// kRegistryOperations, so neither may change. SetText has two values (kSetText2), so that
/// an input stores twice as often as it does anything else.
enum class RegistryOperation : std::uint8_t
{
    kFindText = 0,
    kFindRegisteredText = 1,
    kSetText = 2,
    kSetText2 = 3,
    kRemoveText = 4,
    kClearTexts = 5,
};
constexpr int kRegistryOperations = 6;
static_assert(static_cast<int>(RegistryOperation::kClearTexts) + 1 == kRegistryOperations);

class RegistryProgram
{
public:
    explicit RegistryProgram(FuzzInput& input) : m_input(input)
    {
        // The registry lives as long as the process: every input starts it empty.
        ModuleTextRegistry::ClearTexts();
        InitializeAddin();
    }
    ~RegistryProgram()
    {
        UnInitializeAddin();
        ModuleTextRegistry::ClearTexts();
    }
    RegistryProgram(const RegistryProgram&) = delete;
    RegistryProgram& operator=(const RegistryProgram&) = delete;

    void Run()
    {
        constexpr int kMostSteps = 256;
        for (int step = 0; step < kMostSteps && !m_input.AtEnd(); ++step)
        {
            Step();
            CheckHandedOutTexts();
        }
    }

private:
    void Step()
    {
        const Key key = ReadKey(m_input);
        const auto operation = static_cast<RegistryOperation>(m_input.Byte() % kRegistryOperations);
        switch (operation)
        {
        case RegistryOperation::kFindText:
            CheckFound(key, ModuleTextRegistry::FindText(key));
            break;
        case RegistryOperation::kFindRegisteredText:
        {
            const ICollaborationCacheComponent* component =
                ICollaborationCacheComponent::GetRegistered();
            ZAVO_FUZZ_CHECK(component != nullptr);
            CheckFound(key, component->FindRegisteredText(key));
            break;
        }
        case RegistryOperation::kSetText:
        case RegistryOperation::kSetText2:
        {
            const std::wstring& text = ReadText(m_input);
            const bool overwrite = m_input.Byte() % 2 == 1;
            const bool kept = m_model.Find(key).has_value() && !overwrite;
            const wchar_t* stored = ModuleTextRegistry::SetText(key, text, overwrite);
            ZAVO_FUZZ_CHECK(stored != nullptr);
            ZAVO_FUZZ_CHECK(std::wstring(stored) == m_model.Set(key, text, overwrite));
            if (kept)
            {
                ZAVO_FUZZ_CHECK(stored == m_handedOut.at(key));
            }
            m_handedOut[key] = stored;
            break;
        }
        case RegistryOperation::kRemoveText:
            ZAVO_FUZZ_CHECK(ModuleTextRegistry::RemoveText(key) == m_model.Remove(key));
            m_handedOut.erase(key);
            break;
        case RegistryOperation::kClearTexts:
            ModuleTextRegistry::ClearTexts();
            m_model.Clear();
            m_handedOut.clear();
            break;
        }
    }

    void CheckFound(Key key, const wchar_t* found)
    {
        const auto expected = m_model.Find(key);
        ZAVO_FUZZ_CHECK((found != nullptr) == expected.has_value());
        if (found != nullptr)
        {
            ZAVO_FUZZ_CHECK(std::wstring(found) == *expected);
            // The text lives in the table: the same address as when it was stored.
            ZAVO_FUZZ_CHECK(found == m_handedOut.at(key));
        }
    }

    /// Checks that every text handed out and not replaced, removed or cleared since still
    /// reads as the model's text for its key.
    void CheckHandedOutTexts() const
    {
        ZAVO_FUZZ_CHECK(m_handedOut.size() == m_model.texts().size());
        for (const auto& [key, text] : m_handedOut)
        {
            ZAVO_FUZZ_CHECK(std::wstring(text) == m_model.texts().at(key));
        }
    }

    FuzzInput& m_input;
    reference::TextRegistry m_model;
    std::map<Key, const wchar_t*> m_handedOut;
};

} // namespace
} // namespace zavo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zavo::fuzz::FuzzInput input(data, size);
    zavo::fuzz::RegistryProgram(input).Run();
    return 0;
}
