SELECT nome FROM obrix_ven.entidade WHERE id_entidade = :ID_ENTIDADE
