/* Q_RegistroD160 of the first generation: the cargo of each outgoing bill of lading of the models
   that carry it whose order category takes D160 (OBRIX_FIS.V_EFD_FRETE_PRIMEIRA): the sender and
   the addressee of its freight bills, each with the IBGE code of its postal code's city, one line
   per pair. CNPJ/CPF in digits; the state registration only of a legal person that has one (a blank
   for "ISENTO" and for anyone else). ID_ENTIDADE_REMETENTE and ID_ENTIDADE_DESTINATARIO are read by
   D162. The bills are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or
   entered in the period), in the order of D100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the
   table's ORDEM), which the run follows in step; the lines of a bill D100 does not write are passed
   over. The first generation's own statement: the record follows the category's switch. */
SELECT DISTINCT 'D160' REG,
       ' ' DESPACHO,
       NVL(SUBSTR(OBRIX.SO_NUMERO(R.CPF_CNPJ), 1, 14), ' ') CNPJ_CPF_REM,
       CASE WHEN R.TIPO = 'J' AND UPPER(TRIM(R.INSCRICAO_ESTADUAL)) <> 'ISENTO'
            THEN NVL(SUBSTR(OBRIX.SO_NUMERO(R.INSCRICAO_ESTADUAL), 1, 14), ' ') ELSE ' ' END IE_REM,
       NVL(LPAD(CR.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') COD_MUN_ORI,
       NVL(SUBSTR(OBRIX.SO_NUMERO(D.CPF_CNPJ), 1, 14), ' ') CNPJ_CPF_DEST,
       CASE WHEN D.TIPO = 'J' AND UPPER(TRIM(D.INSCRICAO_ESTADUAL)) <> 'ISENTO'
            THEN NVL(SUBSTR(OBRIX.SO_NUMERO(D.INSCRICAO_ESTADUAL), 1, 14), ' ') ELSE ' ' END IE_DEST,
       NVL(LPAD(CD.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') COD_MUN_DEST,
       F.ID_ENTIDADE_REMETENTE,
       F.ID_ENTIDADE_DESTINATARIO,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_FRETE_PRIMEIRA F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE
  JOIN OBRIX_VEN.ENTIDADE D ON D.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO
  LEFT JOIN OBRIX_FIN.CEP PR ON PR.CEP = R.CEP
  LEFT JOIN OBRIX_FIN.CIDADE CR ON CR.ID_CIDADE = PR.ID_CIDADE
  LEFT JOIN OBRIX_FIN.CEP PD ON PD.CEP = D.CEP
  LEFT JOIN OBRIX_FIN.CIDADE CD ON CD.ID_CIDADE = PD.ID_CIDADE
 WHERE TRIM(N.MODELO) IN ('08', '8B', '09', '10', '11', '26', '27')
   AND F.EFD_REGISTROD160 = 1
 ORDER BY O.ORDEM, F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO
