select OBRIX.PKG_OBRIX.Get_Empresa EMPRESA from dual
