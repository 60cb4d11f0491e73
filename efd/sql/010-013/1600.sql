/* Q_Registro1600 of the layouts "010" to "015" ("014" and "015" read it after their own chain):
   the card sales of the run's companies (:chave_empresas) in the period, per card operator: the receipts of
   the point-of-sale coupons paid by card (authorised, or denied when not issued in normal mode;
   the period runs to the end of its last day), TOT_CREDITO the receipts by credit card,
   TOT_DEBITO those by debit card (the receipt's CARTAO_TIPO "D"; a receipt without the mark is a
   credit sale). COD_PART is the operator's entity id, as 0150 lists it (block 0's pass puts it
   into :chave_participantes). OPERADORA is read by that pass, not written. Operators with a total that is not
   positive are left out. 1600 takes the place of 1601 in these layouts (Guia Prático 3.0.6 and
   3.0.8: "operações de crédito" / "de débito"); 1010 IND_CART answers for either. */
SELECT '1600' REG,
       TO_CHAR(R.CARTAO_OPERADORA) COD_PART,
       SUM(CASE WHEN R.CARTAO_TIPO = 'D' THEN 0 ELSE NVL(R.VALOR, 0) END) TOT_CREDITO,
       SUM(CASE WHEN R.CARTAO_TIPO = 'D' THEN NVL(R.VALOR, 0) ELSE 0 END) TOT_DEBITO,
       R.CARTAO_OPERADORA OPERADORA
  FROM OBRIX_PDV.CUPOM C
  JOIN OBRIX_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = C.ID_CUPOM
 WHERE C.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND R.CARTAO_TARIFA IS NOT NULL
   AND R.CARTAO_OPERADORA IS NOT NULL
   AND C.DATA >= :data_inicial AND C.DATA < TRUNC(:data_final) + 1
   AND (C.SITUACAO = 'A' OR (C.SITUACAO = 'D' AND NVL(C.TIPO_EMISSAO_NFCE, 1) <> 1))
 GROUP BY R.CARTAO_OPERADORA
HAVING SUM(NVL(R.VALOR, 0)) > 0
 ORDER BY R.CARTAO_OPERADORA
