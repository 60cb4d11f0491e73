/* Floor 8: the stock the file writes (H010 at the period's last day, K200 at the period's end) of the
   warehouses of the run's companies: each material's balance in each warehouse up to the day and
   the average cost of its company's entries up to it, from the stock ledger over its material and
   day index, in material and warehouse order. */
SELECT E.CODIGO_MATERIAL,
       E.CODIGO_ALMOXARIFADO,
       AL.CODIGO_EMPRESA,
       AL.TERCEIROS,
       AL.ID_ENTIDADE_RELACIONADA,
       (SELECT SUM(DECODE(C.OPERACAO, 'E', C.QUANTIDADE, -C.QUANTIDADE))
          FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
         WHERE C.CODIGO_MATERIAL = E.CODIGO_MATERIAL
           AND C.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
           AND C.DATA_SALDO < TRUNC(:data_final) + 1) QUANTIDADE,
       (SELECT SUM(C.VALOR) / SUM(C.QUANTIDADE)
          FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
         WHERE C.CODIGO_MATERIAL = E.CODIGO_MATERIAL
           AND C.OPERACAO = 'E'
           AND C.QUANTIDADE > 0
           AND C.DATA_SALDO <= :data_final
           AND C.CODIGO_EMPRESA = AL.CODIGO_EMPRESA) CUSTO_MEDIO
  FROM OBRIX_MAT.ESTOQUE E
  JOIN OBRIX_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
 WHERE AL.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
 ORDER BY E.CODIGO_MATERIAL, E.CODIGO_ALMOXARIFADO
