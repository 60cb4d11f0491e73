/* Q_Registro0450 of the first generation: the texts the file's records name, each once, and only
   those (Guia Prático 2.0.0 to 2.0.7, 0450 field 02 and the COD_INF fields that point to it): as
   OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA gives them, COD_INF the note code, TXT the text.
   - C110: a live note that C100 writes (models 01, 1B, 04 and 55) whose category takes C110, of
     the other party's issue or, for an exit, replacing fiscal coupons (C114); with
     :c110_qualquer_emitente 1 (the row's C110DeQualquerEmitente: "002", "003") of any issuer; with
     :nfe_propria_so_analiticos 1 never an NF-e of the company's own issue (C100 "Exceção 2"), as
     C110 reads the same switches.
   - D500: a live communication document that D500 writes (models 21 and 22; outgoing ones not
     for an establishment of profile B) whose category takes 0450, or any with
     :d500_cod_inf_sem_0450 1, as D500 writes COD_INF.
   C500 and D100 of the first generation write no COD_INF, so they add nothing here. The two
   kinds are read apart (a note's model makes it one or the other), each among the run's notes
   (OBRIX_FIS.TEMP_EFD_NOTA) with its own records' switches. The run's notes of those models that
   have observations (D) are picked once by NOTA_FISCAL's key, so that the text and category views
   are read only for them (a note without observations has no text). */
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.OBSERVACOES IS NOT NULL
              AND F.MODELO IN ('01', '1B', '04', '55', '21', '22'))
SELECT X.REG, X.COD_INF, X.TXT, X.ID_NOTA_FISCAL
  FROM (SELECT '0450' REG, T.CODIGO COD_INF, T.TXT, T.ID_NOTA_FISCAL
          FROM OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA T
          JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
         WHERE T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND T.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND T.DATA_EFD >= :data_inicial AND T.DATA_EFD < TRUNC(:data_final) + 1
           AND T.EFD_REGISTROC100 = 1
           AND T.MODELO IN ('01', '1B', '04', '55')
           AND R.EFD_REGISTROC110 = 1
           AND (:c110_qualquer_emitente = 1 OR T.EMITENTE = 1 OR (R.TIPO_DOCUMENTO = 1 AND R.EFD_REGISTROC114 = 1))
           AND (:nfe_propria_so_analiticos = 0 OR NOT (T.MODELO = '55' AND T.EMITENTE = 0))
        UNION ALL
        SELECT '0450' REG, T.CODIGO COD_INF, T.TXT, T.ID_NOTA_FISCAL
          FROM OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA T
          JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N ON N.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
         WHERE T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND T.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND T.DATA_EFD >= :data_inicial AND T.DATA_EFD < TRUNC(:data_final) + 1
           AND T.MODELO IN ('21', '22')
           AND N.EFD_REGISTROD500 = 1
           AND (N.EFD_REGISTRO0450 = 1 OR :d500_cod_inf_sem_0450 = 1)
           AND (N.TIPO_DOCUMENTO = 0
                OR NVL((SELECT MAX(E.PERFIL_EFD) FROM OBRIX_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = N.CODIGO_EMPRESA),
                       'A') <> 'B')) X
 ORDER BY X.ID_NOTA_FISCAL
