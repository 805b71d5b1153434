# What the CollaborationCache module exports, and nothing else: the module's version script
# is written from these lists (ELF), and the tests in tests/exports check the built library's
# dynamic symbol or export table against them.

# The classes the module exports, in namespace zavo, with their vtables and type information.
set(COLLABORATION_CACHE_EXPORTED_CLASSES
    ElementEditPrivilegeManager
    ElementOccupantManager
    ElementOwnerManager
    ElementVersionManager)
# The C-linkage entry points a host looks up.
set(COLLABORATION_CACHE_EXPORTED_C_SYMBOLS
    InitializeAddin
    UnInitializeAddin)
# C++ symbols exported outside the exported classes, by their demangled names.
set(COLLABORATION_CACHE_EXPORTED_CXX_SYMBOLS
    collaborationcache::MODULE_ID)
