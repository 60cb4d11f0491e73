/* Q_Inscricao of the first generation: the inconsistencies its run found, one section per kind,
   grouped with a count: the participants whose state registration failed the check
   (:chave_inscricoes_invalidas), the materials without NCM (:chave_itens_sem_ncm), the items without material
   and NCM of the period's notes by their description (:chave_descricoes_sem_ncm; each item once) and the
   fiscal-printer notes whose series has no equipment (:chave_series_ecf, "004" only: "003" empties it and
   fills nothing) and the company whose inventory lines (H010) were written without the account COD_CTA
   requires (:chave_inventario_sem_conta), and the adjustment lines of the assessment that no E111
   can carry, without a code of their own and with a history that gives none
   (:chave_ajustes_sem_codigo), and the units of the period's items 0220 has no conversion factor
   for (:chave_unidades_sem_conversao), and the NF-e runs issued on contingency without an
   authorization that 1700 leaves out (:chave_contingencia_sem_autorizacao), the inventory lines H010
   cannot carry (:chave_inventario_nao_escrito), the export invoices 1100 cannot write for what
   they lack (:chave_exportacoes_incompletas), the incoming NFC-e no entry carries
   (:chave_nfce_recebidas) and the export notes no invoice carries
   (:chave_exportacoes_sem_invoice). Only the keys these layouts' runs empty are read. */
SELECT RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF,
       COUNT(*) CONTADOR
  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO, 'Nome' COLUNA_NOME,
               'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,
               NVL(E.CODIGO_ENTIDADE, TO_CHAR(E.ID_ENTIDADE)) CODIGO, E.NOME NOME,
               E.INSCRICAO_ESTADUAL RG_INSCRICAO, E.UF UF
          FROM OBRIX_VEN.ENTIDADE E
         WHERE E.ID_ENTIDADE IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_inscricoes_invalidas)
        UNION ALL
        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',
               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, ' ', ' '
          FROM OBRIX_MAT.MATERIAL M
         WHERE M.CODIGO_MATERIAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_itens_sem_ncm)
        UNION ALL
        SELECT DISTINCT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',
               NVL(TO_CHAR(I.CODIGO_MATERIAL), I.CODIGO_PRODUTO), I.DESCRICAO, ' ', ' '
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND I.DESCRICAO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_descricoes_sem_ncm)
           AND SUBSTR(OBRIX.SO_NUMERO(I.NCM), 1, 8) IS NULL
        UNION ALL
        SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
               'Número Nota Saída', 'Serie Nota ', ' ', ' ', N.DOCUMENTO, N.SERIE, ' ', ' '
          FROM OBRIX_MAT.NOTA_SAIDA S
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
         WHERE S.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_series_ecf)
        UNION ALL
        SELECT 'Inventário sem Conta Contábil (registro H010, campo COD_CTA obrigatório)', 'Empresa',
               'Razão Social', ' ', 'UF', TO_CHAR(EM.CODIGO_EMPRESA), EM.RAZAO_SOCIAL, ' ', EM.UF
          FROM OBRIX_FIS.EMPRESA EM
         WHERE EM.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_inventario_sem_conta)
        UNION ALL
        SELECT 'Ajustes da Apuração sem Código de Ajuste (registro E111)', 'Histórico', 'Descrição', 'Valor', ' ',
               TO_CHAR(L.ID_HISTORICO_ICMS), L.DESCRICAO,
               REPLACE(TO_CHAR(L.VALOR, 'FM9999999999999990.00'), '.', ','), ' '
          FROM OBRIX_FIS.V_EFD_LINHA_AJUSTE_PRIMEIRA L
         WHERE L.ID_APURACAO_ICMS_ITEM IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_ajustes_sem_codigo)
        UNION ALL
        /* The units of the period's items 0220 has no conversion factor for
           (:chave_unidades_sem_conversao): 0220 writes no line for them. */
        SELECT 'Unidades sem Fator de Conversão para a Unidade do Item (registro 0220)', 'Código', 'Nome',
               'Unidade', ' ', TO_CHAR(M.CODIGO_MATERIAL), M.NOME, L.CARACTER, ' '
          FROM OBRIX.CLAUSULA_IN L
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = L.NUMERO
         WHERE L.CHAVE = :chave_unidades_sem_conversao
        UNION ALL
        /* The NF-e runs issued on contingency whose parameter stores no authorization
           (:chave_contingencia_sem_autorizacao): 1700 writes no line for them. */
        SELECT 'NF-e em Contingência sem Número de Autorização (registro 1700, não escrito)', 'Nota Inicial',
               'Documentos', ' ', ' ', TO_CHAR(L.NUMERO), L.CARACTER, ' ', ' '
          FROM OBRIX.CLAUSULA_IN L
         WHERE L.CHAVE = :chave_contingencia_sem_autorizacao
        UNION ALL
        /* The inventory lines H010 cannot carry (:chave_inventario_nao_escrito, with why and what): a
           balance below zero at the base date, a material of the fixed assets. */
        SELECT 'Itens do Inventário não Escritos (registro H010)', 'Código', 'Nome', 'Motivo', ' ',
               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, L.CARACTER, ' '
          FROM OBRIX.CLAUSULA_IN L
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = L.NUMERO
         WHERE L.CHAVE = :chave_inventario_nao_escrito
        UNION ALL
        /* The export invoices of the period without what register 1100 requires
           (:chave_exportacoes_incompletas, with what each lacks): 1100 writes no line for them. */
        SELECT 'Exportações sem os Dados do Registro 1100 (não escritas)', 'Invoice', 'Declaração', 'Falta', ' ',
               NVL(TRIM(I.NUMERO_INVOICE), TO_CHAR(I.ID_INVOICE)), NVL(TRIM(I.NUMERO_DECLARACAO_EXP), ' '),
               L.CARACTER, ' '
          FROM OBRIX.CLAUSULA_IN L
          JOIN OBRIX_VEN.INVOICE I ON I.ID_INVOICE = L.NUMERO
         WHERE L.CHAVE = :chave_exportacoes_incompletas
        UNION ALL
        /* The incoming NFC-e (model 65) of the period no entry of the file carries
           (:chave_nfce_recebidas): a consumer's document, kept out of the entries by the year's
           guide, so neither the purchase nor its credit is declared. */
        SELECT 'NFC-e (Modelo 65) Recebidas de Fornecedores: não Escrituradas nas Entradas (registro C100)',
               'Nota', 'Fornecedor', 'Série', ' ', N.DOCUMENTO, NVL(E.NOME, ' '), NVL(N.SERIE, ' '), ' '
          FROM OBRIX_NFE.NOTA_FISCAL N
          LEFT JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE
         WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_nfce_recebidas)
        UNION ALL
        /* The export notes of the period no invoice carries (:chave_exportacoes_sem_invoice): no
           1100 declares their export. */
        SELECT 'Notas de Exportação sem Invoice com a Declaração de Exportação (registro 1100, não escrito)',
               'Nota', 'Destinatário', 'Série', ' ', N.DOCUMENTO, NVL(E.NOME, ' '), NVL(N.SERIE, ' '), ' '
          FROM OBRIX_NFE.NOTA_FISCAL N
          LEFT JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE
         WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_exportacoes_sem_invoice))
 GROUP BY RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF
 ORDER BY RELATORIO, NOME, CODIGO
