/* Q_Registro0450: the complementary information of the period's notes of registers C100, C500,
   D100 and D500 that carry observations (their lines name it in C110 and COD_INF); the code is the
   note id's last six digits (COD_INF of 0450 the note id's, COD_OBS of 0460 the observation id's,
   as every later line names them). With :documentos_relacionados 1 (as C110 reads it) also the
   incoming C100 notes without observations that name related documents: their C110 line reads
   "NOTA SUPRIMENTOS REFERENCIADA". Only documents those registers write, as their statements
   select them: a C500 bill with a value, an outgoing bill of models 06, 28 and 29 only for an
   establishment of profile A, an outgoing D500 document not for profile B (guide 0450 field 02:
   every code listed is named by a record). With :nfe_propria_so_analiticos 1 (as C110 reads it)
   a C100 NF-e of the establishment's own issue has no C110 line, so no text here.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
SELECT DISTINCT '0450' REG,
       LPAD(TO_CHAR(MOD(D.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       SUBSTR(TRIM(D.OBSERVACOES), 1, 247) TXT,
       D.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
 WHERE D.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND TRIM(D.OBSERVACOES) IS NOT NULL
   AND (D.REGISTRO_EFD <> 'C500'
        OR EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL F WHERE F.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL AND F.VALOR_TOTAL > 0))
   AND NOT (D.TIPO_DOCUMENTO = 1 AND D.REGISTRO_EFD = 'C500' AND TRIM(D.MODELO) IN ('06', '28', '29')
            AND :PERFIL_DO_ARQUIVO <> 'A')
   AND NOT (D.TIPO_DOCUMENTO = 1 AND D.REGISTRO_EFD = 'D500'
            AND :PERFIL_DO_ARQUIVO = 'B')
   AND (:nfe_propria_so_analiticos = 0 OR D.REGISTRO_EFD <> 'C100' OR D.EMITENTE <> 0
        OR NVL(TRIM(D.MODELO), '55') IN ('01', '1B', '04'))
UNION
SELECT '0450' REG,
       LPAD(TO_CHAR(MOD(D.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       'NOTA SUPRIMENTOS REFERENCIADA' TXT,
       D.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
  JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL
 WHERE :documentos_relacionados = 1
   AND D.TIPO_DOCUMENTO = 0
   AND D.REGISTRO_EFD = 'C100'
   AND TRIM(D.OBSERVACOES) IS NULL
   AND (:nfe_propria_so_analiticos = 0 OR D.EMITENTE <> 0 OR NVL(TRIM(D.MODELO), '55') IN ('01', '1B', '04'))
   AND EXISTS (SELECT 1 FROM OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS R
                WHERE R.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA)
 ORDER BY 4
