/* The current registration and state of an entity (a blank registration when exempt). */
SELECT CASE WHEN UPPER(TRIM(EN.INSCRICAO_ESTADUAL)) = 'ISENTO' THEN NULL
            ELSE TRIM(TRANSLATE(EN.INSCRICAO_ESTADUAL, 'x.-/', 'x')) END IE,
       UPPER(EN.UF) UF
  FROM OBRIX_VEN.ENTIDADE EN
 WHERE EN.ID_ENTIDADE = :ID_ENTIDADE
