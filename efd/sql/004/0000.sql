/* Q_Registro0000 of the first generation: the opening record of the run's company (the first of
   the window's list) for the window's period; COD_VER is the layout code of the run. IND_ATIV
   from the period's own-operations assessment of the company ("1" without one). IND_PERFIL the
   company's profile, "B" when it has none (guide 2.0.0 to 2.0.7, 0000 field 14: the profile the
   state set for the declarant, A, B or C; every code of the generation alike). The columns after
   IND_ATIV are read by the run, not written. */
SELECT '0000' REG,
       :cod_ver COD_VER,
       TO_CHAR(:codigo_finalidade) COD_FIN,
       :data_inicial DT_INI,
       :data_final DT_FIN,
       SUBSTR(OBRIX.RETIRA_ESPACOS(E.RAZAO_SOCIAL), 1, 100) NOME,
       DECODE(E.TIPO_PESSOA, 'J', OBRIX.SO_NUMERO(E.CGC), ' ') CNPJ,
       DECODE(E.TIPO_PESSOA, 'F', OBRIX.SO_NUMERO(E.CGC), ' ') CPF,
       E.UF UF,
       NVL(DECODE(UPPER(TRIM(E.INSCRICAO_ESTADUAL)), 'ISENTO', ' ',
                  REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '')), ' ') IE,
       NVL(LPAD(C.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') COD_MUN,
       NVL(E.INSCRICAO_MUNICIPAL, ' ') IM,
       NVL(TRIM(E.SUFRAMA), ' ') SUFRAMA,
       NVL(TRIM(E.PERFIL_EFD), 'B') IND_PERFIL,
       NVL((SELECT DECODE(NVL(MAX(A.ATIVIDADE_PREPONDERANTE), 0), 0, '0', '1')
              FROM OBRIX_FIS.APURACAO_ICMS A
             WHERE A.CODIGO_EMPRESA = E.CODIGO_EMPRESA
               AND A.TIPO = 'P'
               AND A.DATA_INICIAL = :data_inicial), '1') IND_ATIV,
       E.CEP CEP_EMPRESA
  FROM OBRIX_FIS.EMPRESA E
  LEFT JOIN OBRIX_FIN.CEP P ON P.CEP = E.CEP
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
