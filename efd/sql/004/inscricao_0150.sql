/* Q_Inscricao_0150 of the first generation: one candidate per participant that a written line
   names, ordered by participant id: the partners of the notes of C100, the bills of C500 and the
   transport documents of D100 (by their categories' switches; a cancelled or denied note names
   none) and the holders of the inventory's lines (:chave_participantes). COD_PART is the entity id; IE is the
   entity's registration for a legal person (blank when exempt), and the run checks it before it
   goes into the 0150 work table. ORIGEM "FE" marks a partner known only from notes of the entry
   form (or the inventory), whose registration is taken as it is. The
   documents are read among the run's (OBRIX_FIS.TEMP_EFD_NOTA: a document dated in the period was
   issued or entered in it), not among every note of the companies. A document's category is read
   once per distinct partner, model, category and entry origin (G) instead of once per document:
   its date (DATA_EFD), its situation (neither "02" nor "04") and its category's switches are those
   of OBRIX_FIS.V_EFD_NOTA_CATEGORIA. */
SELECT E.ID_ENTIDADE COD_PART,
       SUBSTR(OBRIX.RETIRA_ESPACOS(E.NOME), 1, 100) NOME,
       LPAD(NVL(E.CODIGO_PAIS, '1058'), 5, '0') COD_PAIS,
       DECODE(E.TIPO, 'J', OBRIX.SO_NUMERO(E.CPF_CNPJ), ' ') CNPJ,
       DECODE(E.TIPO, 'F', OBRIX.SO_NUMERO(E.CPF_CNPJ), ' ') CPF,
       CASE WHEN E.TIPO = 'J'
            THEN NVL(DECODE(UPPER(TRIM(E.INSCRICAO_ESTADUAL)), 'ISENTO', ' ',
                            REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '')), ' ')
            ELSE ' ' END IE,
       DECODE(E.TIPO, 'E', ' ', NVL(LPAD(C.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ')) COD_MUN,
       NVL(TRIM(E.SUFRAMA), ' ') SUFRAMA,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(E.LOGRADOURO), 1, 60), ' ') ENDERECO,
       NVL(SUBSTR(E.NUMERO, 1, 10), ' ') NUM,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(E.BAIRRO), 1, 60), ' ') BAIRRO,
       E.TIPO TIPO,
       E.UF UF,
       X.ORIGEM ORIGEM,
       E.CODIGO_ENTIDADE CODIGO_CLIENTE,
       CAST(NULL AS VARCHAR2(60)) COD_PART_DEST
  FROM (SELECT P.ID_ENTIDADE, MIN(P.ORIGEM) ORIGEM
          FROM (SELECT K.NUMERO ID_ENTIDADE, 'FE' ORIGEM
                  FROM OBRIX.CLAUSULA_IN K
                 WHERE K.CHAVE = :chave_participantes AND K.NUMERO IS NOT NULL
                UNION ALL
                SELECT G.ID_ENTIDADE, G.ORIGEM
                  FROM (SELECT DISTINCT N.ID_ENTIDADE, TRIM(N.MODELO) MODELO, S.SEQUENCIAL_CATEGORIA_PEDIDO,
                               NE.SEQUENCIAL_CATEGORIA_ENTRADA, NVL(NE.ORIGEM, '-') ORIGEM
                          FROM OBRIX_FIS.TEMP_EFD_NOTA O
                          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
                          LEFT JOIN OBRIX_MAT.NOTA_SAIDA S
                            ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1
                          LEFT JOIN OBRIX_MAT.NOTA_ENTRADA NE
                            ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 0
                         WHERE N.ID_ENTIDADE IS NOT NULL
                           AND TRIM(N.MODELO) IN ('01', '1B', '04', '55', '06', '28', '29',
                                                  '07', '08', '8B', '09', '10', '11', '26', '27', '57')
                           AND NVL(N.SITUACAO_NFE, 'A') <> 'C'
                           AND NOT (NVL(N.SITUACAO_NFE, 'A') = 'G' AND N.EMITENTE = 0)
                           AND CASE WHEN N.TIPO_DOCUMENTO = 1 THEN N.DATA_EMISSAO
                                    ELSE OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) END >= :data_inicial
                           AND CASE WHEN N.TIPO_DOCUMENTO = 1 THEN N.DATA_EMISSAO
                                    ELSE OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) END
                               < TRUNC(:data_final) + 1) G
                  LEFT JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP
                    ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = G.SEQUENCIAL_CATEGORIA_PEDIDO
                  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE
                    ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = G.SEQUENCIAL_CATEGORIA_ENTRADA
                 WHERE NVL(CP.LIVRO_FISCAL, CE.LIVRO_FISCAL) = 1
                   AND ((NVL(CP.EFD_REGISTROC100, CE.EFD_REGISTROC100) = 1 AND G.MODELO IN ('01', '1B', '04', '55'))
                     OR (NVL(CP.EFD_REGISTROC500, CE.EFD_REGISTROC500) = 1 AND G.MODELO IN ('06', '28', '29'))
                     OR (NVL(CP.EFD_REGISTROD100, CE.EFD_REGISTROD100) = 1
                         AND G.MODELO IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57')))) P
         GROUP BY P.ID_ENTIDADE) X
  JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = X.ID_ENTIDADE
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = E.ID_CIDADE
 ORDER BY E.ID_ENTIDADE
