// The lookup dialogs live in pesquisaglobal.cpp, pesquisaglobal2.cpp, pesquisaglobal5.cpp and
// pesquisaglobal5report.cpp; what they share, in pesquisa_comum.cpp.
