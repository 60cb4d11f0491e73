select obrix.pkg_erro.mensagem_erro(:1) mensagem from dual
