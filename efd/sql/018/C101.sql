/* Q_RegistroC101: the ICMS of an interstate sale to a final consumer (DIFAL, EC 87/15) of a
   document, for a participant of another state: poverty fund, ICMS of the destination state and of
   the issuer's state (on an incoming document the roles of the two states are swapped); at most one
   line a document, for every document of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents
   issued or entered in the period), in the order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO,
   ID_NOTA_FISCAL: the table's ORDEM), which the run follows in step; those of a document C100 does
   not write are passed over. */
SELECT 'C101' REG,
       NVL(X.FCP, 0) VL_FCP_UF_DEST,
       NVL(X.DEST, 0) VL_ICMS_UF_DEST,
       NVL(X.REM, 0) VL_ICMS_UF_REM,
       X.TIPO_DOCUMENTO, X.DATA_EMISSAO, X.ID_NOTA_FISCAL
  FROM (SELECT O.ORDEM, O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL, MAX(N.VLR_COMBATE_POBREZA_TOT) FCP,
               MAX(DECODE(N.TIPO_DOCUMENTO, 1, N.VLR_ICMS_INTER_UF_DESTINO_TOT, N.VR_ICMS_INTER_UF_REM_TOT)) DEST,
               MAX(DECODE(N.TIPO_DOCUMENTO, 1, N.VR_ICMS_INTER_UF_REM_TOT, N.VLR_ICMS_INTER_UF_DESTINO_TOT)) REM
          FROM OBRIX_FIS.TEMP_EFD_NOTA O
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
          LEFT JOIN OBRIX_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE
         WHERE N.SITUACAO_NFE NOT IN ('C', 'G')
           AND N.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(N.VLR_ICMS_INTER_UF_DESTINO_TOT, 0) > 0
           AND NVL(N.ALIQ_ICMS_INTERNA_UF_DESTINO, 0) > 0
           AND NVL(P.UF, ' ') <> E.UF
         GROUP BY O.ORDEM, O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL) X
 WHERE X.DEST IS NOT NULL OR X.REM IS NOT NULL
 ORDER BY X.ORDEM
