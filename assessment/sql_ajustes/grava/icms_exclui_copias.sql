/* The copies, in the principal assessment, of a line of a partial assessment. */
DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM_PARCIAL = :ID_APURACAO_ICMS_ITEM
