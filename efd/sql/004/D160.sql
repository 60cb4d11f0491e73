/* Q_RegistroD160 of the first generation: the cargo of one outgoing bill of lading of the models
   that carry it (:id_nota_fiscal, :cod_mod) whose order category takes D160
   (OBRIX_FIS.V_EFD_FRETE_PRIMEIRA): the sender and the addressee of its freight bills, each with
   the IBGE code of its postal code's city, one line per pair. CNPJ/CPF in digits; the state
   registration only of a legal person that has one (a blank for "ISENTO" and for anyone else).
   ID_ENTIDADE_REMETENTE and ID_ENTIDADE_DESTINATARIO are read by D162. The first generation's own
   statement: the record follows the category's switch. */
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
       F.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_FRETE_PRIMEIRA F
  JOIN OBRIX_VEN.ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE
  JOIN OBRIX_VEN.ENTIDADE D ON D.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO
  LEFT JOIN OBRIX_FIN.CEP PR ON PR.CEP = R.CEP
  LEFT JOIN OBRIX_FIN.CIDADE CR ON CR.ID_CIDADE = PR.ID_CIDADE
  LEFT JOIN OBRIX_FIN.CEP PD ON PD.CEP = D.CEP
  LEFT JOIN OBRIX_FIN.CIDADE CD ON CD.ID_CIDADE = PD.ID_CIDADE
 WHERE F.ID_NOTA_FISCAL = :id_nota_fiscal
   AND :cod_mod IN ('08', '8B', '09', '10', '11', '26', '27')
   AND F.EFD_REGISTROD160 = 1
 ORDER BY F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO
