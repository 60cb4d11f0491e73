/* Q_inscricao_estadual_0015: one candidate per state, other than the company's own, where the
   company is registered as substitute taxpayer. The published layout asks for every such
   registration, also without operations in the period; the partner's type and entity of an
   operation with ICMS-ST in that state, when there is one, steer the registration check.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
SELECT S.UF UF_ST,
       REPLACE(REPLACE(REPLACE(S.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '') ID_ST,
       MAX(D.TIPO_ENTIDADE) TIPO_DEST,
       MAX(D.ID_ENTIDADE) ID_ENTIDADE_DEST,
       MAX(D.ORIGEM) ORIGEM
  FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO S
  JOIN OBRIX_FIS.EMPRESA B ON B.CODIGO_EMPRESA = S.CODIGO_EMPRESA
  LEFT JOIN OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
         ON D.UF = S.UF
        AND D.ALIQUOTA_ICMS_ST > 0
        AND (D.TIPO_DOCUMENTO = 1 OR D.EMITENTE = 0)
 WHERE S.CODIGO_EMPRESA = :codigo_empresa
   AND S.UF <> B.UF
 GROUP BY S.UF, S.INSCRICAO_ESTADUAL
 ORDER BY S.UF
