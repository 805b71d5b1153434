// Fails when a C++ block of the README is not, line for line, part of one of the example
// programs that the test builds and runs, so that the README cannot show code that does not
// compile or does not do what it says. Lines are compared without their indentation.
//   readme_snippet_check README.md SOURCE...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

std::string WithoutIndentation(const std::string& line)
{
    const auto start = line.find_first_not_of(" \t");
    const auto end = line.find_last_not_of(" \t\r");
    return start == std::string::npos ? std::string() : line.substr(start, end - start + 1);
}

Lines ReadLines(const char* path)
{
    std::ifstream file(path);
    if (!file)
    {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    Lines lines;
    for (std::string line; std::getline(file, line);)
    {
        lines.push_back(WithoutIndentation(line));
    }
    return lines;
}

// Returns the fenced ```cpp blocks of a Markdown text.
std::vector<Lines> CppBlocks(const Lines& markdown)
{
    std::vector<Lines> blocks;
    Lines* open = nullptr;
    for (const std::string& line : markdown)
    {
        if (open == nullptr && line == "```cpp")
        {
            open = &blocks.emplace_back();
        }
        else if (open != nullptr && line == "```")
        {
            open = nullptr;
        }
        else if (open != nullptr)
        {
            open->push_back(line);
        }
    }
    return blocks;
}

bool Contains(const Lines& source, const Lines& block)
{
    if (block.size() > source.size())
    {
        return false;
    }
    for (std::size_t start = 0; start + block.size() <= source.size(); ++start)
    {
        std::size_t matched = 0;
        while (matched < block.size() && source[start + matched] == block[matched])
        {
            ++matched;
        }
        if (matched == block.size())
        {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s README.md SOURCE...\n", argv[0]);
        return 2;
    }
    const std::vector<Lines> blocks = CppBlocks(ReadLines(argv[1]));
    std::vector<Lines> sources;
    for (int index = 2; index < argc; ++index)
    {
        sources.push_back(ReadLines(argv[index]));
    }
    int failures = 0;
    for (std::size_t index = 0; index < blocks.size(); ++index)
    {
        bool found = false;
        for (const Lines& source : sources)
        {
            found = found || Contains(source, blocks[index]);
        }
        if (!found)
        {
            std::fprintf(stderr,
                         "C++ block %zu of the README (first line \"%s\") is in no example\n",
                         index + 1, blocks[index].empty() ? "" : blocks[index].front().c_str());
            ++failures;
        }
    }
    if (blocks.empty())
    {
        std::fprintf(stderr, "the README has no C++ block\n");
        ++failures;
    }
    std::printf("readme snippets: %zu C++ blocks checked\n", blocks.size());
    return failures == 0 ? 0 : 1;
}
