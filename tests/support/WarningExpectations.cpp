/*
 * Finds where a text stands by reading the file from the source tree at run time, counting lines
 * from 1.
 */
#include "WarningExpectations.h"

#include <fstream>

namespace zavo::testing
{

int LineContaining(const std::string& relativePath, const std::string& needle)
{
    // A file that cannot be opened yields no lines and so gives 0.
    std::ifstream source(std::string(ZAVO_SOURCE_DIR) + "/" + relativePath);
    int found = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(source, line);)
    {
        ++lineNumber;
        if (line.find(needle) != std::string::npos)
        {
            if (found != 0)
            {
                return 0;
            }
            found = lineNumber;
        }
    }
    return found;
}

} // namespace zavo::testing
