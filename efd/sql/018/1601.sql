/* Q_Registro1601: the electronic receipts of the establishment group's companies that declare
   1601, per paying institution:
   - the card receipts of the point-of-sale coupons, per card operator and intermediary of the
     coupon's category (the entity of the intermediary's CNPJ); the period runs to the end of its
     last day. A coupon counts when authorised, or denied when it was not issued in normal mode;
   - the bank credits: credit movements of the period whose history the company lists for the EFD,
     of the origins the company's switches enable (manual, receivables, counterpart, statement), per
     CNPJ of the account's agency: the movement's own value (none for a receivable's movement) and
     the gross values of the titles and cheques received with it; with :so_recebiveis_1601 1 (the
     row's SoRecebiveis1601: "016" and "017") the receivables' movements only, by their titles and
     cheques, whatever the company's origin switches. The agency is a participant of its own, by
     its CNPJ's fourteen digits (key list of the participants as CARACTER, 0150 column
     COD_PART_DEST), so it never meets an entity id; an agency without CNPJ names none.
   Institutions with a total that is not positive are left out. Every receipt the statement reads is
   of a sale in the field of the ICMS, so it is TOT_VS whole; TOT_OUTROS is the total less TOT_VS and
   TOT_ISS (Guia Prático 3.1.x, 1601 field 06), nothing left. */
SELECT '1601' REG,
       NVL(TO_CHAR(X.OPERADORA), X.AGENCIA) COD_PART_IP,
       NVL(TO_CHAR(X.INTERMEDIADOR), ' ') COD_PART_IT,
       SUM(X.VALOR) TOT_VS,
       '0,00' TOT_ISS,
       '0,00' TOT_OUTROS,
       X.OPERADORA,
       X.INTERMEDIADOR,
       X.AGENCIA
  FROM (SELECT R.CARTAO_OPERADORA OPERADORA,
               (SELECT MIN(I.ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE I
                 WHERE OBRIX.SO_NUMERO(I.CPF_CNPJ) = OBRIX.SO_NUMERO(G.CNPJ_INTERMEDIADOR)) INTERMEDIADOR,
               CAST(NULL AS VARCHAR2(14)) AGENCIA,
               NVL(R.VALOR, 0) VALOR
          FROM OBRIX_PDV.CUPOM C
          JOIN OBRIX_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = C.ID_CUPOM
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA
          LEFT JOIN OBRIX_PDV.CATEGORIA_PEDIDO G ON G.ID_CATEGORIA_PEDIDO = C.ID_CATEGORIA_PEDIDO
         WHERE C.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND NVL(E.GERAR_REGISTRO_1601, 0) = 1
           AND R.CARTAO_TARIFA IS NOT NULL
           AND R.CARTAO_OPERADORA IS NOT NULL
           AND C.DATA >= :data_inicial AND C.DATA < TRUNC(:data_final) + 1
           AND (C.SITUACAO = 'A' OR (C.SITUACAO = 'D' AND NVL(C.TIPO_EMISSAO_NFCE, 1) <> 1))
        UNION ALL
        SELECT NULL, NULL,
               LPAD(OBRIX.SO_NUMERO(A.CNPJ), 14, '0'),
               DECODE(M.ORIGEM, 'R', 0, NVL(M.VALOR, 0))
               + NVL((SELECT SUM(T.VALOR_BRUTO) FROM OBRIX_FIN.RECEBIMENTO_TITULO T
                       WHERE T.ID_MOVIMENTO_BANCARIO = M.ID_MOVIMENTO_BANCARIO), 0)
               + NVL((SELECT SUM(Q.VALOR_BRUTO) FROM OBRIX_FIN.RECEBIMENTO_TITULO_CHEQUE Q
                       WHERE Q.ID_MOVIMENTO_BANCARIO = M.ID_MOVIMENTO_BANCARIO), 0)
          FROM OBRIX_FIN.MOVIMENTO_BANCARIO M
          JOIN OBRIX_FIN.ESPECIE_MOVIMENTO EM ON EM.ID_ESPECIE_MOVIMENTO = M.ID_ESPECIE_MOVIMENTO
          JOIN OBRIX_FIN.AGENCIA A ON A.ID_AGENCIA = M.ID_AGENCIA
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = M.CODIGO_EMPRESA
         WHERE M.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND NVL(E.GERAR_REGISTRO_1601, 0) = 1
           AND M.DATA >= :data_inicial AND M.DATA < TRUNC(:data_final) + 1
           AND EM.TIPO = 'C'
           AND TRIM(OBRIX.SO_NUMERO(A.CNPJ)) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.EMPRESA_HISTORICO_BANCARIO_EFD H
                        WHERE H.CODIGO_EMPRESA = M.CODIGO_EMPRESA
                          AND H.CODIGO_HISTORICO = M.CODIGO_HISTORICO)
           AND ((:so_recebiveis_1601 = 1 AND M.ORIGEM = 'R')
                OR (:so_recebiveis_1601 = 0
                    AND ((M.ORIGEM = 'B' AND NVL(E.MOV_MANUAIS_1601, 0) = 1)
                         OR (M.ORIGEM = 'R' AND NVL(E.MOV_RECEBER_1601, 0) = 1)
                         OR (M.ORIGEM = 'O' AND NVL(E.MOV_CONTRA_PARTIDA_1601, 0) = 1)
                         OR (M.ORIGEM = 'C' AND NVL(E.MOV_EXTRATO_1601, 0) = 1))))) X
 GROUP BY X.OPERADORA, X.INTERMEDIADOR, X.AGENCIA
HAVING SUM(X.VALOR) > 0
 ORDER BY DECODE(X.AGENCIA, NULL, 0, 1), X.OPERADORA, X.INTERMEDIADOR, X.AGENCIA
