/* The accounting office's e-mail, where the accountant is reached (EFD 0100). */
UPDATE OBRIX_VEN.ENTIDADE
   SET E_MAIL = 'contabil@exatidao.com.br'
 WHERE ID_ENTIDADE = :id
