/* Q_Registro1400: the values of the period per municipality of the company's state and item of
   the state's municipal-participation table (DIPAM), only when the period's GERA_BLOCO_1400 is 1
   (IND_VA of 1010). Four sources of the establishment group; the item is the CODIGO_IPM of the
   DIPAM parameter of the entry or order category in the company's book parameters, else the
   product. The purchases need that parameter; the transport documents need it with
   :transporte_sem_dipam 0 (the row's TransporteSemDipam false: "018") and are taken with or
   without it with 1 (the older codes):
   - purchases from producers (origin "FE") and supply notes (origin "ES"), neither cancelled nor
     denied, by the day they enter the books (OBRIX_FIS.DATA_ENTRADA_FISCAL), from a partner that
     is not of person type "A" or "C", of a municipality
     of the company's state whose city (the producer's rural property's, else the note's
     municipality's) has a GIA code: the items' totals;
   - outgoing transport documents (D100) with their CT-e, neither cancelled nor denied, whose
     service starts in a city of the company's state: the CT-e's total, once per document;
   - outgoing transport documents (D100) with item records and their freight bills, whose pickup
     city lies in the company's state: each bill's total.
   Grouped by item and municipality, and by unit when :lista_unidade_medida is "S" or empty
   (the collection pass of block 0 lists the units, the products and the DIPAM items, work table
   OBRIX_FIS.TEMP_EFD_ITEM_1400, which 0200 reads). A layout whose table names the first field
   COD_ITEM ("005" to "007") takes COD_ITEM_IPM for it (the row's CamposRenomeados). The purchases
   are read among the run's incoming documents (OBRIX_FIS.TEMP_EFD_NOTA) and those whose goods were
   entered in the period (NOTA_ENTRADA's entry date), the only ones whose entry date can fall in it. */
SELECT '1400' REG,
       X.COD_ITEM COD_ITEM_IPM,
       LPAD(X.MUNICIPIO, 7, '0') MUN,
       SUM(X.VALOR) VALOR,
       X.UNIDADE_MEDIDA,
       MAX(X.ITEM_IPM) ITEM_IPM,
       MAX(X.DESCRICAO) DESCRICAO,
       MAX(X.CODIGO_PRODUTO) CODIGO_PRODUTO
  FROM (SELECT NVL(PD.CODIGO_IPM, N.CODIGO_PRODUTO) COD_ITEM,
               N.CODIGO_MUNICIPIO MUNICIPIO,
               NVL(N.TOTAL_ITEM, 0) VALOR,
               DECODE(NVL(:lista_unidade_medida, 'S'), 'S', N.UNIDADE_MEDIDA, NULL) UNIDADE_MEDIDA,
               DECODE(PD.CODIGO_IPM, NULL, 0, 1) ITEM_IPM,
               NVL(PD.DESCRICAO_IPM, N.DESCRICAO) DESCRICAO,
               N.CODIGO_PRODUTO
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
          JOIN OBRIX_FIS.PARAMETRO_DIPAM PD ON PD.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
          JOIN OBRIX_FIS.PARAMETRO_LIVROS PL
            ON PL.ID_PARAMETRO_LIVRO = PD.ID_PARAMETRO_LIVRO AND PL.CODIGO_EMPRESA = :codigo_empresa
          JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
          LEFT JOIN OBRIX_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL
          LEFT JOIN OBRIX_FIN.CEP CP ON CP.CEP = PR.CEP
          LEFT JOIN OBRIX_FIN.CIDADE CR ON CR.ID_CIDADE = CP.ID_CIDADE
         WHERE :gera_bloco_1400 = 1
           AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.TIPO_DOCUMENTO = 0)
           AND N.ORIGEM IN ('FE', 'ES')
           AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(:data_final) + 1
           AND NVL(N.TIPO_ENTIDADE, ' ') NOT IN ('A', 'C')
           AND EXISTS (SELECT 1 FROM OBRIX_FIN.CIDADE CM
                        WHERE CM.CODIGO_MUNICIPIO_IBGE = N.CODIGO_MUNICIPIO AND CM.UF = N.UF_EMPRESA)
           AND (CR.CODIGO_GIA IS NOT NULL
                OR (CR.ID_CIDADE IS NULL
                    AND EXISTS (SELECT 1 FROM OBRIX_FIN.CIDADE CG
                                 WHERE CG.CODIGO_MUNICIPIO_IBGE = N.CODIGO_MUNICIPIO AND CG.CODIGO_GIA IS NOT NULL)))
        UNION ALL
        SELECT NVL(PD.CODIGO_IPM, D.CODIGO_PRODUTO),
               S.MUNICIPIO,
               S.VALOR,
               DECODE(NVL(:lista_unidade_medida, 'S'), 'S', D.UNIDADE_MEDIDA, NULL),
               DECODE(PD.CODIGO_IPM, NULL, 0, 1),
               NVL(PD.DESCRICAO_IPM, D.DESCRICAO),
               D.CODIGO_PRODUTO
          FROM (SELECT N.SEQUENCIAL_NOTA_SAIDA, MAX(N.SEQUENCIAL_CATEGORIA_PEDIDO) SEQUENCIAL_CATEGORIA_PEDIDO,
                       MAX(N.UF_EMPRESA) UF_EMPRESA, MIN(N.CODIGO_PRODUTO) CODIGO_PRODUTO,
                       MIN(N.UNIDADE_MEDIDA) UNIDADE_MEDIDA, MIN(N.DESCRICAO) DESCRICAO,
                       MAX(N.GERAREGISTROITEM) GERAREGISTROITEM
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.REGISTRO_EFD = 'D100'
                   AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'D100')
                   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
                 GROUP BY N.SEQUENCIAL_NOTA_SAIDA) D
          JOIN (SELECT T.SEQUENCIAL_NOTA_SAIDA, C.UF, C.CODIGO_MUNICIPIO_IBGE MUNICIPIO, NVL(T.VALOR_TOTAL, 0) VALOR,
                       0 FRETE_CTRC
                  FROM OBRIX_FIS.CTE T
                  JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = T.ID_CIDADE_INICIO_PRESTACAO
                 WHERE NVL(T.SITUACAO, 'A') NOT IN ('C', 'G')
                UNION ALL
                SELECT F.SEQUENCIAL_NOTA_SAIDA_FRETE, C.UF, C.CODIGO_MUNICIPIO_IBGE, NVL(F.VALOR_TOTAL, 0), 1
                  FROM OBRIX_PEC.FRETE_CTRC F
                  JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA) S
            ON S.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
           AND S.UF = D.UF_EMPRESA
           AND (S.FRETE_CTRC = 0 OR D.GERAREGISTROITEM = 1)
          LEFT JOIN (SELECT PD.SEQUENCIAL_CATEGORIA_PEDIDO, PD.CODIGO_IPM, PD.DESCRICAO_IPM
                       FROM OBRIX_FIS.PARAMETRO_DIPAM PD
                       JOIN OBRIX_FIS.PARAMETRO_LIVROS PL
                         ON PL.ID_PARAMETRO_LIVRO = PD.ID_PARAMETRO_LIVRO AND PL.CODIGO_EMPRESA = :codigo_empresa) PD
            ON PD.SEQUENCIAL_CATEGORIA_PEDIDO = D.SEQUENCIAL_CATEGORIA_PEDIDO
         WHERE :gera_bloco_1400 = 1
           AND (PD.SEQUENCIAL_CATEGORIA_PEDIDO IS NOT NULL OR :transporte_sem_dipam = 1)) X
 WHERE X.COD_ITEM IS NOT NULL
   AND X.MUNICIPIO IS NOT NULL
 GROUP BY X.COD_ITEM, X.MUNICIPIO, X.UNIDADE_MEDIDA
 ORDER BY X.COD_ITEM, X.MUNICIPIO, X.UNIDADE_MEDIDA
