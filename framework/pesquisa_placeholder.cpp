// The lookup dialogs live in pesquisaglobal.cpp, pesquisaglobal2.cpp, pesquisaglobal5.cpp and pesquisaglobal5report.cpp.
