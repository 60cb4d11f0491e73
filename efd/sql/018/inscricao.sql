/* Q_Inscricao: the inconsistencies found by the run, one section per kind, grouped with a count.
   The run's key lists (:chave_empresas, the establishment group; :chave_inscricoes_invalidas,
   :chave_itens_sem_ncm, :chave_series_ecf, :chave_notas_difal, :chave_documentos_sem_registro,
   :chave_contador_sem_email, :chave_inventario_sem_conta,
   :chave_unidades_sem_conversao, :chave_exportacoes_incompletas, :chave_contingencia_sem_autorizacao,
   :chave_saldos_negativos, :chave_inventario_nao_escrito, :chave_ajustes_sem_codigo,
   :chave_nfce_recebidas, :chave_exportacoes_sem_invoice) of this session and the period
   (:data_inicial, :data_final) select the rows. */
SELECT RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME, RG_INSCRICAO, UF,
       COUNT(*) CONTADOR
  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO, 'Nome' COLUNA_NOME,
               'Inscrição Estadual' COLUNA_DETALHE, 'UF' COLUNA_UF,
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
        SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
               'Nota', 'Série', ' ', ' ', N.DOCUMENTO, N.SERIE, ' ', ' '
          FROM OBRIX_MAT.NOTA_SAIDA S
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
         WHERE S.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_series_ecf)
        UNION ALL
        SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste',
               'Nota', 'Série', 'Categoria', ' ', N.DOCUMENTO, N.SERIE, C.DESCRICAO, ' '
          FROM OBRIX_MAT.NOTA_ENTRADA NE
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE NE.SEQUENCIAL_NOTA_ENTRADA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_notas_difal)
        UNION ALL
        /* Documents the assessment counts that no register of the file carries
           (:chave_documentos_sem_registro). */
        SELECT 'Documentos do Período sem Registro no Arquivo EFD (não escriturados)',
               'Nota', 'Série', 'Modelo / Registro', ' ', N.DOCUMENTO, N.SERIE,
               TRIM(N.MODELO) || ' / ' || NVL(N.REGISTRO_EFD, '-'), ' '
          FROM OBRIX_NFE.NOTA_FISCAL N
         WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_documentos_sem_registro)
        UNION ALL
        /* The assessment whose accountant has no e-mail for register 0100 (:chave_contador_sem_email). */
        SELECT 'Contabilista sem E-mail Cadastrado (registro 0100)', 'CPF', 'Nome', 'CRC', ' ',
               LPAD(TO_CHAR(A.CPF_CONTADOR), 11, '0'), A.NOME_CONTADOR, NVL(A.CRC_CONTADOR, ' '), ' '
          FROM OBRIX_FIS.APURACAO_ICMS A
         WHERE A.ID_APURACAO_ICMS IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_contador_sem_email)
        UNION ALL
        /* Receipts paid by card whose order category names an intermediary no entity has (a
           layout that writes 1601 only, :escreve_1601 = 1). */
        SELECT 'CNPJ do Intermediador sem Cadastro de Entidade', 'Cupom', 'CNPJ Intermediador', 'Categoria', ' ',
               C.NUMERO_CUPOM, K.CNPJ_INTERMEDIADOR, K.DESCRICAO, ' '
          FROM OBRIX_PDV.CUPOM C
          JOIN OBRIX_PDV.CATEGORIA_PEDIDO K ON K.ID_CATEGORIA_PEDIDO = C.ID_CATEGORIA_PEDIDO
         WHERE C.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND C.DATA >= :data_inicial AND C.DATA < TRUNC(:data_final) + 1
           AND (C.SITUACAO = 'A' OR (C.SITUACAO = 'D' AND NVL(C.TIPO_EMISSAO_NFCE, 0) <> 1))
           AND EXISTS (SELECT 1 FROM OBRIX_PDV.CUPOM_RECEBIMENTO R
                        WHERE R.ID_CUPOM = C.ID_CUPOM AND R.CARTAO_OPERADORA IS NOT NULL AND R.CARTAO_TARIFA IS NOT NULL)
           AND :escreve_1601 = 1
           AND TRIM(OBRIX.SO_NUMERO(K.CNPJ_INTERMEDIADOR)) IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM OBRIX_VEN.ENTIDADE E
                            WHERE OBRIX.SO_NUMERO(E.CPF_CNPJ) = OBRIX.SO_NUMERO(K.CNPJ_INTERMEDIADOR))
        UNION ALL
        /* Bank agencies of the period's credit movements of receivables that register 1601 lists,
           whose CNPJ is missing or fails its check digits (a layout that writes 1601 only). */
        SELECT CASE WHEN TRIM(A.CNPJ) IS NULL THEN 'Agência do Intermediador sem Cadastro de CNPJ  '
                    ELSE 'Agência do Intermediador com CNPJ inválido ' END,
               'Agência', 'Nome', 'CNPJ', ' ', A.CODIGO_AGENCIA, A.NOME, NVL(A.CNPJ, ' '), ' '
          FROM OBRIX_FIN.AGENCIA A
         WHERE :escreve_1601 = 1
           AND A.ID_AGENCIA IN (SELECT M.ID_AGENCIA
                                  FROM OBRIX_FIN.MOVIMENTO_BANCARIO M
                                  JOIN OBRIX_FIN.ESPECIE_MOVIMENTO EM ON EM.ID_ESPECIE_MOVIMENTO = M.ID_ESPECIE_MOVIMENTO
                                  JOIN OBRIX_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = M.CODIGO_EMPRESA
                                 WHERE M.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                                   AND M.DATA >= :data_inicial AND M.DATA < TRUNC(:data_final) + 1
                                   AND M.ORIGEM = 'R' AND EM.TIPO = 'C'
                                   AND EP.GERAR_REGISTRO_1601 = 1
                                   AND EXISTS (SELECT 1 FROM OBRIX_FIS.EMPRESA_HISTORICO_BANCARIO_EFD H
                                                WHERE H.CODIGO_EMPRESA = M.CODIGO_EMPRESA
                                                  AND H.CODIGO_HISTORICO = M.CODIGO_HISTORICO))
           AND (TRIM(A.CNPJ) IS NULL OR OBRIX_MAT.CNPJ(A.CNPJ) = 'N')
        UNION ALL
        /* The company whose inventory lines (H010) were written without an account
           (:chave_inventario_sem_conta): COD_CTA is required for the profiles A and B (the IND_PERFIL
           0000 writes), and of every profile where the layout's year says so
           (:conta_inventario_todo_perfil 1: guides 2.0.9 and 2.0.10). */
        SELECT 'Inventário sem Conta Contábil (registro H010, campo COD_CTA obrigatório)', 'Empresa',
               'Razão Social', 'Perfil', 'UF', TO_CHAR(EM.CODIGO_EMPRESA), EM.RAZAO_SOCIAL,
               NVL(EM.PERFIL_EFD, 'B'), EM.UF
          FROM OBRIX_FIS.EMPRESA EM
         WHERE EM.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_inventario_sem_conta)
           AND (NVL(EM.PERFIL_EFD, 'B') IN ('A', 'B') OR :conta_inventario_todo_perfil = 1)
        UNION ALL
        /* The adjustment lines of block E written without the code COD_AJ_APUR requires
           (:chave_ajustes_sem_codigo: the register, E111 or E220, and the line). */
        SELECT 'Ajustes da Apuração sem Código de Ajuste (registros E111 e E220, campo COD_AJ_APUR obrigatório)',
               'Registro', 'Descrição', 'Valor', 'UF', L.CARACTER,
               NVL(TRIM(CASE WHEN L.CARACTER = 'E111' AND NVL(I.ORIGEM, 'M') = 'F' THEN I.OBSERVACAO
                             WHEN L.CARACTER = 'E111' THEN H.DESCRICAO ELSE HS.DESCRICAO END), ' '),
               REPLACE(TO_CHAR(NVL(DECODE(L.CARACTER, 'E111', I.VALOR, S.VALOR), 0), 'FM9999999999999990.00'), '.', ','),
               NVL(ST.UF, ' ')
          FROM OBRIX.CLAUSULA_IN L
          LEFT JOIN OBRIX_FIS.APURACAO_ICMS_ITEM I ON L.CARACTER = 'E111' AND I.ID_APURACAO_ICMS_ITEM = L.NUMERO
          LEFT JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          LEFT JOIN OBRIX_FIS.APURACAO_ICMS_ST_ITEM S ON L.CARACTER = 'E220' AND S.ID_APURACAO_ICMS_ST_ITEM = L.NUMERO
          LEFT JOIN OBRIX_FIS.HISTORICO_ICMS HS ON HS.ID_HISTORICO_ICMS = S.ID_HISTORICO_ICMS
          LEFT JOIN OBRIX_FIS.APURACAO_ICMS_ST ST ON ST.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST
         WHERE L.CHAVE = :chave_ajustes_sem_codigo
        UNION ALL
        /* The units of the period's items 0220 has no conversion factor for
           (:chave_unidades_sem_conversao): 0220 writes no line for them. */
        SELECT 'Unidades sem Fator de Conversão para a Unidade do Item (registro 0220)', 'Código', 'Nome',
               'Unidade', ' ', TO_CHAR(M.CODIGO_MATERIAL), M.NOME, L.CARACTER, ' '
          FROM OBRIX.CLAUSULA_IN L
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = L.NUMERO
         WHERE L.CHAVE = :chave_unidades_sem_conversao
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
        /* The NF-e runs issued on contingency whose parameter stores no authorization
           (:chave_contingencia_sem_autorizacao): 1700 writes no line for them. */
        SELECT 'NF-e em Contingência sem Número de Autorização (registro 1700, não escrito)', 'Nota Inicial',
               'Documentos', ' ', ' ', TO_CHAR(L.NUMERO), L.CARACTER, ' ', ' '
          FROM OBRIX.CLAUSULA_IN L
         WHERE L.CHAVE = :chave_contingencia_sem_autorizacao
        UNION ALL
        /* The negative stock balances at the period's end (:chave_saldos_negativos, with the balance
           and unit): K200 writes no line for them. */
        SELECT 'Saldos de Estoque Negativos no Fim do Período (registro K200, não escritos)', 'Código', 'Nome',
               'Saldo', ' ', TO_CHAR(M.CODIGO_MATERIAL), M.NOME, L.CARACTER, ' '
          FROM OBRIX.CLAUSULA_IN L
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = L.NUMERO
         WHERE L.CHAVE = :chave_saldos_negativos
        UNION ALL
        /* The inventory lines H010 cannot carry (:chave_inventario_nao_escrito, with why and what): a
           balance below zero at the base date, a material of the fixed assets. */
        SELECT 'Itens do Inventário não Escritos (registro H010)', 'Código', 'Nome', 'Motivo', ' ',
               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, L.CARACTER, ' '
          FROM OBRIX.CLAUSULA_IN L
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = L.NUMERO
         WHERE L.CHAVE = :chave_inventario_nao_escrito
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
