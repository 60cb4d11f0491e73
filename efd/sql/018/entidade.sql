/* Q_entidade: an entity's registration ("ISENTO" as a blank, '.', '-' and '/' removed) and state. */
SELECT DECODE(UPPER(TRIM(E.INSCRICAO_ESTADUAL)), 'ISENTO', ' ',
              REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '')) IE,
       E.UF
  FROM OBRIX_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = :id_entidade
