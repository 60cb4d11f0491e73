/* Q_inscricao_estadual_0015: one candidate per state where the company is registered as
   substitute taxpayer and had an operation with ICMS-ST in the period (incoming notes of third
   parties, outgoing notes). The company's own state is not a 0015 state. */
SELECT S.UF UF_ST,
       REPLACE(REPLACE(REPLACE(S.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '') ID_ST,
       MAX(D.TIPO_ENTIDADE) TIPO_DEST,
       MAX(D.ID_ENTIDADE) ID_ENTIDADE_DEST,
       MAX(D.ORIGEM) ORIGEM
  FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO S
  JOIN OBRIX_FIS.EMPRESA B ON B.CODIGO_EMPRESA = S.CODIGO_EMPRESA
  JOIN OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D ON D.UF = S.UF
 WHERE S.CODIGO_EMPRESA = :codigo_empresa
   AND S.UF <> B.UF
   AND D.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
   AND D.DATA_EFD BETWEEN :data_inicial AND :data_final
   AND D.ALIQUOTA_ICMS_ST > 0
   AND (D.TIPO_DOCUMENTO = 1 OR D.EMITENTE = 0)
 GROUP BY S.UF, S.INSCRICAO_ESTADUAL
 ORDER BY S.UF
