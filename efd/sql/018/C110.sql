/* Q_RegistroC110: the complementary information of each C100 document: its observations, coded
   as 0450 lists them (the note id's last six digits). ID_NOTA_FISCAL (not written) is the document
   of the lines that follow (C113 to C116). With :documentos_relacionados 1 (the row's
   DocumentosRelacionados: "005" to "009" and "014" to "017") an incoming note without observations
   that has related documents (OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS) has a line too, the text "NOTA
   SUPRIMENTOS REFERENCIADA" under the same code, so that C113 can name those documents; 0450,
   C113 and the collection pass C113_participantes read the same switch. With
   :nfe_propria_so_analiticos 1 (the row's NfePropriaSoAnaliticos: "005") an NF-e of the
   establishment's own issue has no line, so none of C113 to C116 (Guia Prático 2.0.9, C100
   "Exceção 2": C100 and C190 alone; C110 admitted from July 2012, guide 2.0.10); the model as C100
   reads it (any model but 01, 1B and 04 is written 55), and 0450 and C113_participantes leave
   those notes out by the same switch. The documents are the run's month (the view's rows of the
   companies and period, OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens), dated as C100
   dates them, in the order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL), which the run
   follows in step. */
SELECT DISTINCT 'C110' REG,
       LPAD(TO_CHAR(MOD(D.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       NVL(SUBSTR(TRIM(D.OBSERVACOES), 1, 247), 'NOTA SUPRIMENTOS REFERENCIADA') TXT_COMPL,
       D.ID_NOTA_FISCAL,
       N.TIPO_DOCUMENTO,
       N.DATA_EMISSAO
  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL
 WHERE D.REGISTRO_EFD = 'C100'
   AND (TRIM(D.OBSERVACOES) IS NOT NULL
        OR (:documentos_relacionados = 1
            AND D.TIPO_DOCUMENTO = 0
            AND EXISTS (SELECT 1
                          FROM OBRIX_MAT.NOTA_ENTRADA NE
                          JOIN OBRIX_MAT.NOTA_ENTRADA_DOCUMENTOS R ON R.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
                         WHERE NE.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL)))
   AND (:nfe_propria_so_analiticos = 0 OR D.EMITENTE <> 0 OR NVL(TRIM(D.MODELO), '55') IN ('01', '1B', '04'))
 ORDER BY N.TIPO_DOCUMENTO, N.DATA_EMISSAO, D.ID_NOTA_FISCAL, TXT_COMPL
