/* Q_RegistroE111 of the first generation: every adjustment line of the principal assessment
   (:id_apuracao_principal) reported in the EFD, each once, with its own-operations code: the line's
   own code when it is one (eight characters, the third "0"), else the generic code of the company's
   state by the line's history (Guia Prático 2.0.0 to 2.0.7, E111 field 02: the code of the state's
   table or, without one, of the table of item 5.1.1; UF + "0" + the kind + "9999"); then the
   reversals and deductions the closed assessment stored beyond its lines, one line each under the
   generic code (OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA); with :gado_sem_icms 1 (layout "004") the ICMS of
   the cattle case the assessment credited and C190 leaves out, as another credit under the generic
   code (UF + "029999"), after the others. E110 sums these lines. A line whose history
   gives no kind (a transfer) has no code the guide admits: it is left out here and listed by the
   run (ajustes_sem_codigo, key 21). */
SELECT 'E111' REG,
       J.COD_AJ_APUR,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(J.DESCRICAO), 1, 255), ' ') DESCR_COMPL_AJ,
       J.VALOR VL_AJ_APUR
  FROM (SELECT A.ID_APURACAO_ICMS, A.ID_APURACAO_ICMS_ITEM, A.COD_AJ_APUR, A.DESCRICAO, A.VALOR,
               NVL2(A.ID_APURACAO_ICMS_ITEM, 0, 1) GRUPO
          FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA A
        UNION ALL
        SELECT P.ID_APURACAO_ICMS, NULL, E.UF || '029999',
               'Crédito do ICMS das compras de gado para industrialização (CFOP 2101) que os livros não escrituram por documento',
               G.ICMS, 2
          FROM OBRIX_FIS.APURACAO_ICMS P
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
          JOIN (SELECT TRUNC(NVL(SUM(C.VALOR_ICMS), 0), 2) ICMS FROM OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA C) G
            ON G.ICMS > 0
         WHERE :gado_sem_icms = 1) J
 WHERE J.ID_APURACAO_ICMS = :id_apuracao_principal
 ORDER BY J.GRUPO, J.ID_APURACAO_ICMS_ITEM, J.COD_AJ_APUR
