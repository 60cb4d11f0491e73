/* Q_RegistroK235_MIUDOS: the offal a K230 line consumed, within its range: the heads slaughtered
   on lines of the establishment group per product received for the species, when that product
   is registered as raw material of the K230 product's group, each head weighed by the line's
   produced weight over the group's production weight of the range (yield lots and product
   weighings of manual origin, manual stock entries of manual orders, carcass weights; joint
   production left out). A group without production weight in the range consumes nothing. UNID,
   CODIGO_MATERIAL and TIPO are read by the collection pass, not written. */
SELECT 'K235' REG,
       TO_CHAR(GREATEST(R.ULTIMA, :dt_inicio), 'DDMMYYYY') DT_SAIDA,
       H.COD_ITEM,
       REPLACE(TO_CHAR(ROUND(H.CABECAS * :peso_produzido / R.PESO, 6), 'FM9999999999999990.000'), '.', ',') QTD,
       ' ' COD_INS_SUBST,
       H.CODIGO_MATERIAL,
       H.UNID,
       H.TIPO
  FROM (SELECT P.CODIGO_PRODUTO COD_ITEM,
               P.CODIGO_MATERIAL,
               P.UNIDADE_MEDIDA UNID,
               NVL(P.TIPO_MATERIAL, 'P') TIPO,
               COUNT(*) CABECAS
          FROM OBRIX_PEC.CARCACA_PESAGEM C
          JOIN OBRIX_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE
          JOIN OBRIX_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO
          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO
          JOIN OBRIX_PEC.ESPECIE_GADO G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
          JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = G.CODIGO_MATERIAL_RECEBIMENTO
         WHERE NVL(P.PRINCIPAL, 1) = 1
           AND TRUNC(LA.DATA) BETWEEN :dt_inicio AND :dt_final
           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
           AND EXISTS (SELECT 1
                         FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA GM
                         JOIN OBRIX_VEN.PRODUTO K ON K.CODIGO_GRUPO = GM.CODIGO_GRUPO
                        WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto
                          AND GM.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)
         GROUP BY P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, NVL(P.TIPO_MATERIAL, 'P')) H
  JOIN (SELECT SUM(X.PESO) PESO, MAX(X.DATA) ULTIMA
          FROM (SELECT TRUNC(E.DATA_PRODUCAO) DATA, NVL(E.PESO, 0) PESO
                  FROM OBRIX_PCP.LOTE_ENTRADA E
                  JOIN OBRIX_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = E.ID_PARAMETRO_LOTE
                  JOIN OBRIX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO
                  LEFT JOIN OBRIX_PCP.GRUPO GR ON GR.CODIGO_GRUPO = PR.CODIGO_GRUPO
                  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = E.ID_TABELA_PCP
                  JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
                 WHERE PL.ORIGEM = 'M'
                   AND PL.RENDIMENTO = 1
                   AND NVL(GR.APURACAO_RENDIMENTO, 'P') = 'P'
                   AND E.DATA_CANCELAMENTO IS NULL
                   AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0
                   AND TRUNC(E.DATA_PRODUCAO) BETWEEN :dt_inicio AND :dt_final
                   AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND PR.CODIGO_GRUPO = (SELECT K.CODIGO_GRUPO FROM OBRIX_VEN.PRODUTO K
                                           WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto)
                UNION ALL
                SELECT TRUNC(PP.DATA_PRODUCAO), NVL(PP.PESO, 0)
                  FROM OBRIX_PCP.PESAGEM_PRODUTO PP
                  JOIN OBRIX_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = PP.ID_PARAMETRO_LOTE
                  JOIN OBRIX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PP.SEQUENCIAL_PRODUTO
                  LEFT JOIN OBRIX_PCP.GRUPO GR ON GR.CODIGO_GRUPO = PR.CODIGO_GRUPO
                  LEFT JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = PP.ID_TABELA_PCP
                  JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = PP.CODIGO_ALMOXARIFADO
                 WHERE PL.ORIGEM = 'M'
                   AND PL.RENDIMENTO = 1
                   AND NVL(GR.APURACAO_RENDIMENTO, 'P') = 'P'
                   AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0
                   AND TRUNC(PP.DATA_PRODUCAO) BETWEEN :dt_inicio AND :dt_final
                   AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND PR.CODIGO_GRUPO = (SELECT K.CODIGO_GRUPO FROM OBRIX_VEN.PRODUTO K
                                           WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto)
                UNION ALL
                SELECT TRUNC(C.DATA_SALDO), NVL(C.QUANTIDADE, 0)
                  FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
                  JOIN OBRIX_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = C.ID_ITEM_TABELA_PCP
                  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP
                  JOIN OBRIX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                  JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
                 WHERE C.OPERACAO = 'E'
                   AND T.ORIGEM = 'M'
                   AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0
                   AND TRUNC(C.DATA_SALDO) BETWEEN :dt_inicio AND :dt_final
                   AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND PR.CODIGO_GRUPO = (SELECT K.CODIGO_GRUPO FROM OBRIX_VEN.PRODUTO K
                                           WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto)
                UNION ALL
                SELECT TRUNC(LA.DATA), NVL(C.PESO1, 0) + NVL(C.PESO2, 0)
                  FROM OBRIX_PEC.CARCACA_PESAGEM C
                  JOIN OBRIX_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE
                  JOIN OBRIX_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO
                  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO
                  JOIN OBRIX_PEC.ESPECIE_GADO G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
                  JOIN OBRIX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO
                 WHERE TRUNC(LA.DATA) BETWEEN :dt_inicio AND :dt_final
                   AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND PR.CODIGO_GRUPO = (SELECT K.CODIGO_GRUPO FROM OBRIX_VEN.PRODUTO K
                                           WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto)) X) R
    ON 1 = 1
 WHERE R.PESO > 0
 ORDER BY R.ULTIMA, H.COD_ITEM
