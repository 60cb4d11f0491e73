/* Q_RegistroC100 of the first generation: the notes of models 01, 1B, 04 and 55 of the run's
   companies and period whose category belongs to the fiscal books and takes C100, and, with
   :numeros_inutilizados 1 (every first-generation code: Guia Prático 2.0.0, 2.0.3 and 2.0.7, C100
   "Exceção 1" and field 06), each NF-e number the run's companies voided in the
   period (OBRIX_MAT.PKG_INUTILIZACAO_NFE, the store the later codes read too): an own exit of
   model 55 and situation 05, its series and number, no document and so no child line. A
   cancelled, denied or voided one keeps REG to NUM_DOC (Guia Prático 2.0.0 to 2.0.7, C100
   "Exceção 1"); the key only of an own cancelled NF-e and only with :chave_documento_cancelado 1
   (layout "004": "a partir de janeiro de 2011", guides 2.0.2 to 2.0.7), never of a denied or voided
   one; with :sem_chave_nfe_terceiros 1 (layout "002", guide 2.0.0, field 09) none of a third
   party's NF-e. IND_FRT by the published table of the period (until 2011: 0 third parties, 1 the issuer, 2
   the addressee, 9 no freight) from the note's freight mode (0 the issuer, 1 the addressee, 2
   third parties, 9 none). VL_MERC is the goods' value; the totals are the sums of the note's
   items. With :cod_sit_08 (every first-generation code), a regular exit whose category takes C114 (a note that
   replaces fiscal coupons) is situation 08, issued under a specific rule; its line carries what
   the note holds, as any other (Guia Prático 2.0.0, 2.0.3 and 2.0.7, C100 "Exceção 4", whose
   example is the note issued in place of the fiscal coupon: the other fields are filled
   when there is information, and CHV_NFE of an own NF-e is required); the switch is the order
   category's (CATEGORIA_PEDIDO.EFD_REGISTROC114), looked up only for such an exit. The notes are
   read among the run's (OBRIX_FIS.TEMP_EFD_NOTA: a note whose later date falls in the period was
   issued or entered in it) over NOTA_FISCAL's key, and the items summed over those notes (with
   :gado_sem_icms 1 VL_BC_ICMS and VL_ICMS leave out the cattle case C190 writes at 0,00,
   OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA). DT_E_S
   is never before DT_DOC nor after DT_FIN (Guia Prático 2.0.0, 2.0.3 and 2.0.7, C100 field 11): an
   entry's is the day it enters the books (OBRIX_FIS.DATA_ENTRADA_FISCAL: its entry date, else its
   issue date, never before the issue; the day that puts it in the period); an
   exit's the later of its exit and issue dates, and empty when the goods leave after the period
   (the note counts by its issue date: "se a data de saída for maior que a data final do período
   de apuração, este campo não pode ser preenchido"). The columns after VL_COFINS_ST are read by the run, not written; NOTA_TIPO to
   NOTA_DOCUMENTO with ID_NOTA_FISCAL are the order of the lines, which the note's records, read once
   for the month, follow in step. */
SELECT 'C100' REG,
       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(N.EMITENTE) IND_EMIT,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE TO_CHAR(N.ID_ENTIDADE) END COD_PART,
       TRIM(N.MODELO) COD_MOD,
       N.COD_SIT,
       NVL(TRIM(N.SERIE), ' ') SER,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_DOC,
       CASE WHEN TRIM(N.MODELO) = '55'
             AND (N.CANCELADA = 0 OR (N.COD_SIT = '02' AND N.EMITENTE = 0 AND :chave_documento_cancelado = 1))
             AND (N.EMITENTE = 0 OR :sem_chave_nfe_terceiros = 0)
            THEN NVL(TRIM(N.CHAVE_ACESSO), ' ') ELSE ' ' END CHV_NFE,
       CASE WHEN N.CANCELADA = 0 THEN N.DATA_EMISSAO END DT_DOC,
       CASE WHEN N.CANCELADA = 1 OR (N.TIPO_DOCUMENTO = 1 AND N.DATA_SAIDA_ENTRADA IS NULL) THEN NULL
            WHEN N.TIPO_DOCUMENTO = 1 AND N.DATA_SAIDA_ENTRADA >= TRUNC(:data_final) + 1 THEN NULL
            ELSE OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) END DT_E_S,
       CASE WHEN N.CANCELADA = 0 THEN NVL(N.VALOR_TOTAL, 0) END VL_DOC,
       CASE WHEN N.CANCELADA = 1 THEN ' ' WHEN N.FORMA_PAGAMENTO IN (0, 1) THEN TO_CHAR(N.FORMA_PAGAMENTO) ELSE '9' END IND_PGTO,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.DESCONTO, 0) END VL_DESC,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_ABAT_NT,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.MERCADORIAS, 0) END VL_MERC,
       CASE WHEN N.CANCELADA = 1 THEN ' '
            ELSE DECODE(N.MODALIDADE_FRETE, 0, '1', 1, '2', 2, '0', '9') END IND_FRT,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.FRETE, 0) END VL_FRT,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.SEGURO, 0) END VL_SEG,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.OUTRAS, 0) END VL_OUT_DA,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.BASE_ICMS, 0) END VL_BC_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.ICMS, 0) END VL_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.BASE_ST, 0) END VL_BC_ICMS_ST,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.ST, 0) END VL_ICMS_ST,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.IPI, 0) END VL_IPI,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.PIS, 0) END VL_PIS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.COFINS, 0) END VL_COFINS,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_PIS_ST,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE '0,00' END VL_COFINS_ST,
       N.ID_NOTA_FISCAL,
       N.CANCELADA,
       CASE WHEN N.CANCELADA = 0 AND N.EFD_REGISTROC170 = 1 AND NOT (N.EMITENTE = 0 AND TRIM(N.MODELO) = '55')
            THEN 1 ELSE 0 END GERA_ITENS,
       CASE WHEN N.CANCELADA = 0 AND N.EFD_REGISTROC190 = 1 THEN 1 ELSE 0 END GERA_ANALITICO,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO
  FROM (SELECT V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.SERIE, V.DOCUMENTO,
               V.CHAVE_ACESSO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.VALOR_TOTAL, V.FORMA_PAGAMENTO,
               V.MODALIDADE_FRETE, V.EFD_REGISTROC170, V.EFD_REGISTROC190,
               CASE WHEN V.COD_SIT_NOTA IN ('02', '04') THEN 1 ELSE 0 END CANCELADA,
               CASE WHEN :cod_sit_08 = 1 AND V.COD_SIT_NOTA = '00' AND V.TIPO_DOCUMENTO = 1
                         AND EXISTS (SELECT 1
                                       FROM OBRIX_MAT.NOTA_SAIDA S
                                       JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP
                                         ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
                                      WHERE S.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
                                        AND CP.EFD_REGISTROC114 = 1) THEN '08'
                    ELSE V.COD_SIT_NOTA END COD_SIT
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
           AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1
           AND V.LIVRO_FISCAL = 1
           AND V.EFD_REGISTROC100 = 1
           AND TRIM(V.MODELO) IN ('01', '1B', '04', '55')
        UNION ALL
        SELECT NULL, 1, 0, NULL, '55', U.SERIE, TO_CHAR(U.NUMERO), NULL, U.DATA_CRIACAO, NULL, NULL, NULL, NULL,
               0, 0, 1, '05'
          FROM TABLE(OBRIX_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE(:data_inicial, :data_final)) U
         WHERE U.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND NVL(TRIM(U.MODELO), '55') = '55'
           AND :numeros_inutilizados = 1) N
  LEFT JOIN (SELECT I.ID_NOTA_FISCAL,
               SUM(NVL(I.VALOR_DESCONTO, 0)) DESCONTO, SUM(NVL(I.TOTAL_ITEM, 0)) MERCADORIAS,
               SUM(NVL(I.VALOR_FRETE, 0)) FRETE, SUM(NVL(I.VALOR_SEGURO, 0)) SEGURO,
               SUM(NVL(I.VALOR_OUTRAS_DESPESAS, 0)) OUTRAS,
               SUM(CASE WHEN G.ID_ITEM_NOTA IS NOT NULL THEN 0
                        ELSE NVL(I.BASE_CALCULO_ICMS, 0) END) BASE_ICMS,
               SUM(CASE WHEN G.ID_ITEM_NOTA IS NOT NULL THEN 0
                        ELSE NVL(I.VALOR_ICMS, 0) END) ICMS,
               SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) BASE_ST,
               SUM(NVL(I.VALOR_ICMS_ST, 0)) ST, SUM(NVL(I.VLR_IPI_ITEM, 0)) IPI, SUM(NVL(I.VALOR_PIS, 0)) PIS,
               SUM(NVL(I.VALOR_COFINS, 0)) COFINS
          FROM OBRIX_NFE.ITEM_NOTA I
          LEFT JOIN OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA G ON G.ID_ITEM_NOTA = I.ID_ITEM_NOTA AND :gado_sem_icms = 1
         WHERE I.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
         GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 ORDER BY N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL
