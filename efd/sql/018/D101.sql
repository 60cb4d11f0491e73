/* Q_RegistroD101: the ICMS of an interstate transport to a final consumer (DIFAL) of one D100
   document of model 07 or 57 (:id_nota_fiscal), once per document: poverty fund, ICMS of the
   destination state and of the issuer's state (on an incoming document the roles are swapped). */
SELECT 'D101' REG,
       NVL(X.FCP, 0) VL_FCP_UF_DEST,
       NVL(X.DEST, 0) VL_ICMS_UF_DEST,
       NVL(X.REM, 0) VL_ICMS_UF_REM
  FROM (SELECT MAX(N.VLR_COMBATE_POBREZA_TOT) FCP,
               MAX(DECODE(N.TIPO_DOCUMENTO, 1, N.VLR_ICMS_INTER_UF_DESTINO_TOT, N.VR_ICMS_INTER_UF_REM_TOT)) DEST,
               MAX(DECODE(N.TIPO_DOCUMENTO, 1, N.VR_ICMS_INTER_UF_REM_TOT, N.VLR_ICMS_INTER_UF_DESTINO_TOT)) REM
          FROM OBRIX_NFE.NOTA_FISCAL N
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
          LEFT JOIN OBRIX_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE
         WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
           AND TRIM(N.MODELO) IN ('07', '57')
           AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
           AND N.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(N.VLR_ICMS_INTER_UF_DESTINO_TOT, 0) > 0
           AND NVL(N.ALIQ_ICMS_INTERNA_UF_DESTINO, 0) > 0
           AND NVL(P.UF, ' ') <> E.UF) X
 WHERE X.DEST IS NOT NULL OR X.REM IS NOT NULL
