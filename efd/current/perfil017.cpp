// Layout "017": the run, the statements and the blocks of layout "018", checked against the
// register table of "017", with COD_VER "017" for every period.
#include "efd/current/perfil018.h"

namespace efd {

const TPerfilEFD& Perfil017() {
    static const TPerfilEFD perfil = [] {
        TPerfilEFD p = Perfil018();
        p.Leiaute = "017";
        p.CodVer = "017";
        return p;
    }();
    return perfil;
}

} // namespace efd
