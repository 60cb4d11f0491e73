/* Q_Registro1600 of layout "013": the card sales of the run's companies (:chave_empresas) in the period, per
   card operator or payment institution. A receipt charged by a card tariff belongs to the operator
   of that tariff (OBRIX_PDV.CARTAO_TARIFA), whichever operator the receipt itself names; a receipt
   recorded with the tariff's amount alone stays with its own operator. The rest is the rule of
   "010" to "012": the receipts of the point-of-sale coupons paid by card (authorised, or denied
   when not issued in normal mode; the period runs to the end of its last day), TOT_CREDITO the
   receipts by credit card, TOT_DEBITO those by debit card (the receipt's CARTAO_TIPO "D"; a
   receipt without the mark is a credit sale). COD_PART is the operator's entity id, as 0150 lists
   it (block 0's pass puts it into :chave_participantes). OPERADORA is read by that pass, not written.
   Operators with a total that is not positive are left out. */
SELECT '1600' REG,
       TO_CHAR(X.OPERADORA) COD_PART,
       SUM(CASE WHEN X.CARTAO_TIPO = 'D' THEN 0 ELSE NVL(X.VALOR, 0) END) TOT_CREDITO,
       SUM(CASE WHEN X.CARTAO_TIPO = 'D' THEN NVL(X.VALOR, 0) ELSE 0 END) TOT_DEBITO,
       X.OPERADORA
  FROM (SELECT NVL(T.ID_ENTIDADE, R.CARTAO_OPERADORA) OPERADORA, R.CARTAO_TIPO, R.VALOR
          FROM OBRIX_PDV.CUPOM C
          JOIN OBRIX_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = C.ID_CUPOM
          LEFT JOIN OBRIX_PDV.CARTAO_TARIFA T ON T.ID_CARTAO_TARIFA = R.ID_CARTAO_TARIFA
         WHERE C.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND (R.CARTAO_TARIFA IS NOT NULL OR R.ID_CARTAO_TARIFA IS NOT NULL)
           AND C.DATA >= :data_inicial AND C.DATA < TRUNC(:data_final) + 1
           AND (C.SITUACAO = 'A' OR (C.SITUACAO = 'D' AND NVL(C.TIPO_EMISSAO_NFCE, 1) <> 1))) X
 WHERE X.OPERADORA IS NOT NULL
 GROUP BY X.OPERADORA
HAVING SUM(NVL(X.VALOR, 0)) > 0
 ORDER BY X.OPERADORA
