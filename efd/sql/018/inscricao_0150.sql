/* Q_Inscricao_0150: one candidate per participant, ordered by code: the partners of the period's
   documents of registers C100, C500 and D100 (the registers whose lines name a participant; not an
   NFC-e's, model 65, whose C100 names none: guides 2.0.13 to 3.1.8, C100 "Exceção 9", and 0150's
   code must be named by a line, 0150 field 02), the suppliers of the block's fixed assets
   (:chave_bens), the entities the collection passes put into :chave_participantes and the bank agencies named
   there by their CNPJ's fourteen digits (a participant that is no entity: COD_PART_DEST is its code).
   IE: a legal person's registration (blank when exempt), none for a foreign partner, and for a
   natural person (a farmer) the rural producer registration of its farm: the property of the
   farmer's own CNPJ/CPF, else another property of the farmer; blank without one.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
SELECT E.ID_ENTIDADE COD_PART,
       SUBSTR(TRIM(E.NOME), 1, 100) NOME,
       LPAD(NVL(P.CODIGO_BACEN, NVL(E.CODIGO_PAIS, '1058')), 5, '0') COD_PAIS,
       DECODE(E.TIPO, 'J', OBRIX.SO_NUMERO(E.CPF_CNPJ), ' ') CNPJ,
       DECODE(E.TIPO, 'F', OBRIX.SO_NUMERO(E.CPF_CNPJ), ' ') CPF,
       CASE WHEN E.TIPO = 'J'
            THEN DECODE(UPPER(TRIM(E.INSCRICAO_ESTADUAL)), 'ISENTO', ' ',
                        REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', ''))
            WHEN E.TIPO = 'E' THEN ' '
            ELSE NVL(REPLACE(REPLACE(REPLACE(
                     NVL((SELECT MAX(TRIM(R.INSCRICAO_PRODUTOR)) FROM OBRIX_PEC.PROPRIEDADE_RURAL R
                           WHERE R.ID_ENTIDADE = E.ID_ENTIDADE
                             AND OBRIX.SO_NUMERO(R.CNPJ) = OBRIX.SO_NUMERO(E.CPF_CNPJ)),
                         (SELECT MAX(TRIM(R.INSCRICAO_PRODUTOR)) FROM OBRIX_PEC.PROPRIEDADE_RURAL R
                           WHERE R.ID_ENTIDADE = E.ID_ENTIDADE)),
                     '.', ''), '-', ''), '/', ''), ' ')
       END IE,
       DECODE(E.TIPO, 'E', ' ', NVL(LPAD(C.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ')) COD_MUN,
       ' ' SUFRAMA,
       NVL(SUBSTR(TRIM(E.LOGRADOURO), 1, 60), ' ') ENDERECO,
       NVL(SUBSTR(E.NUMERO, 1, 10), ' ') NUM,
       NVL(SUBSTR(TRIM(E.BAIRRO), 1, 60), ' ') BAIRRO,
       E.TIPO TIPO,
       E.UF UF,
       MAX(X.ORIGEM) ORIGEM,
       E.CODIGO_ENTIDADE CODIGO_CLIENTE,
       CAST(NULL AS VARCHAR2(60)) COD_PART_DEST
  FROM (SELECT D.ID_ENTIDADE, MIN(D.ORIGEM) ORIGEM
          FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
         WHERE D.REGISTRO_EFD IN ('C100', 'C500', 'D100')
           AND D.ID_ENTIDADE IS NOT NULL
           AND NOT (D.REGISTRO_EFD = 'C100' AND TRIM(D.MODELO) = '65')
         GROUP BY D.ID_ENTIDADE
        UNION ALL
        SELECT N.ID_ENTIDADE, MIN(NE.ORIGEM) ORIGEM
          FROM OBRIX_FIS.BEM B
          JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = B.SEQUENCIAL_ITEM_ENTRADA
          JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL
         WHERE B.ID_BEM IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_bens)
           AND N.ID_ENTIDADE IS NOT NULL
         GROUP BY N.ID_ENTIDADE
        UNION ALL
        SELECT K.NUMERO ID_ENTIDADE, 'FE' ORIGEM
          FROM OBRIX.CLAUSULA_IN K
         WHERE K.CHAVE = :chave_participantes) X
  JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = X.ID_ENTIDADE
  LEFT JOIN OBRIX_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = E.ID_CIDADE
 GROUP BY E.ID_ENTIDADE, E.NOME, P.CODIGO_BACEN, E.CODIGO_PAIS, E.TIPO, E.CPF_CNPJ, E.INSCRICAO_ESTADUAL,
          C.CODIGO_MUNICIPIO_IBGE, E.LOGRADOURO, E.NUMERO, E.BAIRRO, E.UF, E.CODIGO_ENTIDADE
UNION ALL
SELECT NULL,
       SUBSTR(TRIM(A.NOME), 1, 100),
       '01058',
       K.CNPJ,
       ' ',
       ' ',
       NVL(LPAD(C.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' '),
       ' ',
       NVL(SUBSTR(TRIM(A.LOGRADOURO), 1, 60), ' '),
       NVL(SUBSTR(A.NUMERO, 1, 10), ' '),
       NVL(SUBSTR(TRIM(A.BAIRRO), 1, 60), ' '),
       'J',
       A.UF,
       'FE',
       A.CODIGO_AGENCIA,
       K.CNPJ
  FROM (SELECT DISTINCT CARACTER CNPJ FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_participantes AND CARACTER IS NOT NULL) K
  JOIN OBRIX_FIN.AGENCIA A
    ON A.ID_AGENCIA = (SELECT MIN(A2.ID_AGENCIA) FROM OBRIX_FIN.AGENCIA A2
                        WHERE LPAD(OBRIX.SO_NUMERO(A2.CNPJ), 14, '0') = K.CNPJ)
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = A.ID_CIDADE
 ORDER BY 1, 16
