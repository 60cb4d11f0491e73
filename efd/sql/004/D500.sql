/* Q_RegistroD500 of the first generation: the communication and telecommunication documents
   (models 21 and 22) of the run's companies and period whose category belongs to the fiscal
   books and takes D500: the services taken (incoming) and, for an establishment outside profile
   B, the services rendered (outgoing; profile B books those in D600). A cancelled document keeps
   REG to DT_DOC only. COD_INF is the code under which 0450 lists the document's text, when its
   category takes 0450, or with :d500_cod_inf_sem_0450 1 (the row's CodInfD500SemRegistro0450: "003"
   and "002") whenever the document has a text; a text of line breaks alone is none, as 0450 (which
   lists every code named here) reads it. Layout "002" reads this statement too: its D500
   ends with COD_CTA, so the file takes the fields its table has. ID_NOTA_FISCAL and CANCELADA are
   read by the children.
   DT_A_P is never before DT_DOC (Guia Prático 2.0.0 to 2.0.7, D500 field 11, as D100 field 12):
   the later of the acquisition or service date and the issue date, a service's left empty when it
   falls after the period. The run's documents of these models (D: OBRIX_FIS.TEMP_EFD_NOTA, a
   document dated in the period was issued or entered in it) are picked once by NOTA_FISCAL's key,
   so that the category views and the items are read only for them. */
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.MODELO IN ('21', '22'))
SELECT 'D500' REG,
       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(N.EMITENTE) IND_EMIT,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE TO_CHAR(N.ID_ENTIDADE) END COD_PART,
       TRIM(N.MODELO) COD_MOD,
       N.COD_SIT_NOTA COD_SIT,
       NVL(SUBSTR(TRIM(N.SERIE), 1, 4), ' ') SER,
       NVL(TRIM(N.SUBSERIE), ' ') SUB,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_DOC,
       N.DATA_EMISSAO DT_DOC,
       CASE WHEN N.CANCELADA = 1 THEN NULL
            WHEN N.TIPO_DOCUMENTO = 1 AND N.DATA_SAIDA_ENTRADA >= TRUNC(:data_final) + 1 THEN NULL
            ELSE N.DATA_AP END DT_A_P,
       CASE WHEN N.CANCELADA = 0 THEN NVL(N.VALOR_TOTAL, 0) END VL_DOC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.DESCONTO, 0) END VL_DESC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.SERVICOS, 0) END VL_SERV,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_SERV_NT,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_TERC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.OUTRAS, 0) END VL_DA,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.BASE_ICMS, 0) END VL_BC_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.ICMS, 0) END VL_ICMS,
       CASE WHEN N.CANCELADA = 0 AND TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
                 AND (N.EFD_REGISTRO0450 = 1 OR :d500_cod_inf_sem_0450 = 1)
            THEN LPAD(TO_CHAR(MOD(N.ID_NOTA_FISCAL, 1000000)), 6, '0') ELSE ' ' END COD_INF,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.PIS, 0) END VL_PIS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.COFINS, 0) END VL_COFINS,
       ' ' COD_CTA,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '1' END TP_ASSINANTE,
       N.ID_NOTA_FISCAL,
       N.CANCELADA
  FROM (SELECT V.*, OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_AP,
               CASE WHEN V.COD_SIT_NOTA IN ('02', '04') THEN 1 ELSE 0 END CANCELADA
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1
           AND V.LIVRO_FISCAL = 1
           AND V.EFD_REGISTROD500 = 1
           AND TRIM(V.MODELO) IN ('21', '22')
           AND (V.TIPO_DOCUMENTO = 0
                OR NVL((SELECT MAX(E.PERFIL_EFD) FROM OBRIX_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = V.CODIGO_EMPRESA),
                       'A') <> 'B')) N
  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(NVL(I.VALOR_DESCONTO, 0)) DESCONTO, SUM(NVL(I.TOTAL_ITEM, 0)) SERVICOS,
                    SUM(NVL(I.VALOR_OUTRAS_DESPESAS, 0)) OUTRAS, SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BASE_ICMS,
                    SUM(NVL(I.VALOR_ICMS, 0)) ICMS, SUM(NVL(I.VALOR_PIS, 0)) PIS, SUM(NVL(I.VALOR_COFINS, 0)) COFINS
               FROM OBRIX_NFE.ITEM_NOTA I
                WHERE I.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
              GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 ORDER BY N.TIPO_DOCUMENTO, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL
