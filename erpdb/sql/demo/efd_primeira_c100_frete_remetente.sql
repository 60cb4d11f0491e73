/* The sender of the goods of a freight bill (:frete): the plant that ships its own sale. */
UPDATE OBRIX_PEC.FRETE_CTRC SET ID_ENTIDADE_REMETENTE = :remetente WHERE ID_FRETE_CTRC = :frete
