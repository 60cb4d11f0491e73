#pragma once
// Optional SQL blocks. A stored statement carries alternative pieces between two named
// marker comments; a window switches them on or off before opening the query.
//
//   active:   /*NAME(I)*/ sql of the block with :params /*NAME(F)*/
//   inactive: /*NAME(R) sql of the block with ::params NAME(R)*/   (one comment; "::" is a
//             literal colon, so the block's parameters leave the query's parameter list)
//
// Only the text between a block's markers changes; blocks of other names and the text
// outside the blocks (the "/*PRG#" tags, the clause markers) are never touched.
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class Query;
}

// The statement text with the blocks of every name of `tags` switched on (`Ativar`) or
// off. A name with no block changes nothing; a block already in the wanted state stays.
std::string AtivaTagsTexto(std::string_view sql, const std::vector<std::string>& tags, bool Ativar);

// Rewrites the query's statement (which closes the query). The values bound to its
// parameters stay bound to the parameters of the same name; a parameter hidden by
// switching its block off gets its value back when the block is switched on again
// (while it has not been bound anew).
void AtivaTagsSQL(platform::db::Query& query, const std::vector<std::string>& tags, bool Ativar);
